// The "Flash" element: one Flash item with its movie, anchor, background
// colour, place and actions.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class FlashElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
