// The "Button" element: one skin button with its pictures, hints, style,
// anchor, navigation-bar membership and actions.
#pragma once

class LxDocument;
class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class ButtonElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
    // After the skin's widget set is read: its grouped buttons fill the
    // slots of the document's navigation bar, made by the first of them.
    static void joinFullScreenBar(LxDocument &document);
};
