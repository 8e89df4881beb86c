// The "TextArea" element: one text area with its colours, opacities, text and font; no anchor, no actions.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class TextAreaElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
