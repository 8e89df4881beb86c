// The "Video" element: one video item with its files, play options, control
// bar, anchor, background colour, place and actions.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class VideoElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
