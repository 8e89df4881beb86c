/*
 * Writes the elements of the two map areas, the floor-plan viewer and the web map. Each row sets a
 * writeElement function, so the item writer hands over the whole element, and the functions here
 * open it, fill it and close it. Placement, colours and flags go through the item writer's
 * helpers, which keeps their text forms the same as in other nodes. Neither area writes action
 * elements.
 */
#include "publish/flashmapnodes.h"

#include "document/gmapitem.h"
#include "document/mapitem.h"

#include <QXmlStreamWriter>

namespace {

// Opens the element. The viewer knows each area by its class word, whatever
// the author named the item: a tour has at most one of each.
void openArea(QXmlStreamWriter &xml, const QString &element)
{
    xml.writeStartElement(element);
    xml.writeTextElement(QStringLiteral("className"), element);
    xml.writeTextElement(QStringLiteral("name"), element);
}

void writeMapViewerElement(FlashItemWriter &writer, WidgetItem &widget)
{
    // The cast is not checked at run time: it relies on this row being registered for MapItem's
    // type alone.
    const auto &item = static_cast<const MapItem &>(widget);
    QXmlStreamWriter &xml = writer.xml;
    openArea(xml, QStringLiteral("MapViewer"));
    xml.writeTextElement(QStringLiteral("alpha"), QString::number(item.alpha));
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("1"));
    // The item stores whether the viewer is hidden and the tour whether it is shown, so the flag
    // is inverted.
    xml.writeTextElement(QStringLiteral("isInitShow"), FlashItemWriter::flagText(!item.hideMapViewer));
    // Passing false lets a viewer inside a pop-up window take location 0 and its own position, as
    // other children there do.
    writer.writePlacement(item, item.anchor, false);
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(item.bgColor));
    xml.writeTextElement(QStringLiteral("borderColor"), FlashItemWriter::colorText(item.borderColor));
    // Every display mode other than ActualSize is written as BestFit.
    xml.writeTextElement(QStringLiteral("MapShowMode"), item.displayMode == MapItem::ActualSize
                                                            ? QStringLiteral("ActualSize")
                                                            : QStringLiteral("BestFit"));
    xml.writeTextElement(QStringLiteral("DiffVisted"), FlashItemWriter::flagText(item.markedItemVisited));
    FlashItemWriter::writeEmptyScrollBar(xml, QStringLiteral("HScrollbar"));
    FlashItemWriter::writeEmptyScrollBar(xml, QStringLiteral("VScrollbar"));
    xml.writeEndElement();
}

// Follows the floor-plan viewer's order of opening, placement and colours, but writes no alpha, no
// isInitShow and no scroll bars. The cast relies on the row belonging to GMapItem's type.
void writeWebMapViewerElement(FlashItemWriter &writer, WidgetItem &widget)
{
    const auto &item = static_cast<const GMapItem &>(widget);
    QXmlStreamWriter &xml = writer.xml;
    openArea(xml, QStringLiteral("GoogleMapViewer"));
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("1"));
    writer.writePlacement(item, item.anchor, false);
    xml.writeTextElement(QStringLiteral("bgColor"), FlashItemWriter::colorText(item.backgroundColor));
    xml.writeTextElement(QStringLiteral("borderColor"), FlashItemWriter::colorText(item.borderColor));
    xml.writeTextElement(QStringLiteral("DiffVisted"), FlashItemWriter::flagText(item.diffVisited));
    xml.writeTextElement(QStringLiteral("apiKey"), QString());
    xml.writeTextElement(QStringLiteral("InitLng"), FlashItemWriter::sizeText(item.initLatLng.longitude));
    xml.writeTextElement(QStringLiteral("InitLat"), FlashItemWriter::sizeText(item.initLatLng.latitude));
    xml.writeTextElement(QStringLiteral("gLevel"), QString::number(item.zoomLevel));
    xml.writeEndElement();
}

} // namespace

// The element name here is what a lookup of the row shows; the tag itself comes from the literal
// in the writing function, so the two have to be changed together. An anchor or actions set here
// would go unread.
FlashItemWriter::NodeKind flashMapViewerNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("MapViewer");
    kind.writeElement = writeMapViewerElement;
    return kind;
}

FlashItemWriter::NodeKind flashWebMapViewerNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("GoogleMapViewer");
    kind.writeElement = writeWebMapViewerElement;
    return kind;
}
