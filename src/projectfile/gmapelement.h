// The "GMap" element: the web-map area of the skin, with the map's start view,
// its display flags and colours. (The web-map markers are stored apart, in
// the "GMapSet" section.)
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class GMapElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    // Restores the kind's counter from "Index" and announces it through the
    // document being read.
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
