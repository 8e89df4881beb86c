// The "PopWindow" element: one pop-up window with its look and its own
// widget set. Read windows go to the document's pop-up window list.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class PopWindowElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    // Hands the window to the document's list, where a window of the same
    // name takes over its look instead; returns null.
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
