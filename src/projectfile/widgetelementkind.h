// The widget kinds a widget set of the project file can hold: for each, the
// element's name, the item type it stores, and how it is written and read.
// Each kind that gets a stored form adds one row to the table.
#pragma once

#include <QLatin1String>
#include <QStringView>

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

struct WidgetElementKind
{
    // Writes the item's whole element.
    using Writer = void (*)(ProjectSerializer &serializer, WidgetItem &item,
                            QXmlStreamWriter &writer);
    // Reads the element the reader stands on, up to its end, and returns the
    // item for the set being read, or null when the item went elsewhere
    // (a pop-up window goes to the document's window list).
    using Reader = WidgetItem *(*)(ProjectSerializer &serializer, QXmlStreamReader &reader);

    QLatin1String elementName;
    int itemType;
    Writer write;
    Reader read;

    // The kind of an item type or element name; null for kinds without an
    // element (resize grips, the full-screen bar group, the loading bar).
    static const WidgetElementKind *forType(int itemType);
    static const WidgetElementKind *forName(QStringView elementName);
};
