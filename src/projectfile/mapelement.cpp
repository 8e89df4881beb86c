/*
 * Stores the map viewer item: its place, a ColorGroup with two colours and the opacity, and a
 * CommonGroup with the display mode and two flags. read() collects the values in whatever order
 * the groups come, and applies the opacity and refreshes the item only after the last one. The
 * elements of the same name inside MapSet are something else, map records that ProjectSerializer
 * reads and writes itself.
 */
#include "projectfile/mapelement.h"

#include "document/colortext.h"
#include "document/lxdocument.h"
#include "document/mapitem.h"
#include "document/valuetext.h"
#include "projectfile/projectserializer.h"
#include "projectfile/widgetforms.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void MapElement::write(ProjectSerializer &, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &map = static_cast<MapItem &>(item);
    writer.writeStartElement(QStringLiteral("Map"));
    writer.writeAttribute(QStringLiteral("Name"), map.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(MapItem::nameCounter));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(map.anchor));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, map);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("ColorGroup"));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(map.bgColor));
    writer.writeAttribute(QStringLiteral("BdColor"), colorToText(map.borderColor));
    writer.writeAttribute(QStringLiteral("Alpha"), QString::number(map.alpha));
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("CommonGroup"));
    writer.writeAttribute(QStringLiteral("DisplayMode"), QString::number(map.displayMode));
    // The attribute carries hideMapViewer as it stands, without inversion, so a set isInitDisplay
    // means a hidden viewer; read() takes it in the same sense.
    writer.writeAttribute(QStringLiteral("isInitDisplay"), ValueText::fromFlag(map.hideMapViewer));
    writer.writeAttribute(QStringLiteral("isCheckVisited"), ValueText::fromFlag(map.markedItemVisited));
    writer.writeEndElement();

    writer.writeEndElement();
}

WidgetItem *MapElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto map = std::make_unique<MapItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    map->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    map->name = attributes.value(QLatin1String("Name")).toString();
    MapItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Told after Index is restored. open() reads into a temporary document and passes the signal
    // on to the opened one only once the whole file is well formed, so a broken file announces
    // nothing.
    if (LxDocument *document = serializer.document())
        document->notifyMapItemCountChanged();

    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes values = reader.attributes();
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(values, *map);
        } else if (reader.name() == u"ColorGroup") {
            // Replaces the whole colour, alpha included; the alpha is set again from the opacity
            // after the loop, whether or not a ColorGroup came.
            map->bgColor = colorFromText(values.value(QLatin1String("BgColor")).toString());
            map->borderColor = colorFromText(values.value(QLatin1String("BdColor")).toString());
            map->alpha = ValueText::toInt(values.value(QLatin1String("Alpha")));
        } else if (reader.name() == u"CommonGroup") {
            map->displayMode = ValueText::toInt(values.value(QLatin1String("DisplayMode")));
            map->hideMapViewer = ValueText::toFlag(values.value(QLatin1String("isInitDisplay")));
            map->markedItemVisited = ValueText::toFlag(values.value(QLatin1String("isCheckVisited")));
        }
        // The groups carry attributes only, so one skip ends each of them, and a child of unknown
        // name is passed over the same way.
        reader.skipCurrentElement();
    }
    // The background's alpha always follows the opacity, also the default
    // one of a map read without its colours, so that it reads back the same.
    map->setOpacityPercent(map->alpha);
    // Refreshed once and last, when colours, opacity and mode all have their final values.
    map->update();
    map->refreshPanel();
    return map.release();
}
