// The "Map" element: the map viewer item with its look and start-up options.
// Reading one tells the document, so that the tool box stops offering a
// second map viewer.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class MapElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
