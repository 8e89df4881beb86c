// The "Hotspot" element: one image hotspot of a panorama's, a map's or the
// web map's widget set, with its anchor, its three state pictures, its hint
// and its actions.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class HotspotElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    // Restores the kind's counter from "Index". A hotspot stored without
    // pictures gets the default ones, brought into the folder of the file
    // being read; an empty stored path stays empty.
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
