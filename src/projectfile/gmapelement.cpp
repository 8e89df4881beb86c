/*
 * Stores the web-map item as an element with two children, bounds for its place and InitValue for
 * its start view, flags and colours, and builds the item again from them. No path or action passes
 * through here, so write() leaves its serializer unused, and read() needs it only to reach the
 * document. A child that is absent leaves the values the item was constructed with.
 */
#include "projectfile/gmapelement.h"

#include "document/colortext.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/valuetext.h"
#include "projectfile/projectserializer.h"
#include "projectfile/widgetforms.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void GMapElement::write(ProjectSerializer &, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &map = static_cast<GMapItem &>(item);
    writer.writeStartElement(QStringLiteral("GMap"));
    writer.writeAttribute(QStringLiteral("Name"), map.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(GMapItem::nameCounter));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(map.anchor));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, map);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("InitValue"));
    // Both coordinates pass an explicit 14 where the serializer's own reals take the default of
    // fromReal(), and they come back through toReal(), not toFloat().
    writer.writeAttribute(QStringLiteral("Longitude"), ValueText::fromReal(map.initLatLng.longitude, 14));
    writer.writeAttribute(QStringLiteral("Latitude"), ValueText::fromReal(map.initLatLng.latitude, 14));
    writer.writeAttribute(QStringLiteral("Level"), QString::number(map.zoomLevel));
    writer.writeAttribute(QStringLiteral("DiffVisited"), ValueText::fromFlag(map.diffVisited));
    writer.writeAttribute(QStringLiteral("IsShowNavigator"), ValueText::fromFlag(map.isShowNavigator));
    writer.writeAttribute(QStringLiteral("BackgroundColor"), colorToText(map.backgroundColor));
    writer.writeAttribute(QStringLiteral("BorderColor"), colorToText(map.borderColor));
    writer.writeEndElement();

    writer.writeEndElement();
}

WidgetItem *GMapElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto map = std::make_unique<GMapItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    map->name = attributes.value(QLatin1String("Name")).toString();
    map->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    GMapItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Comes after the counter is restored, since that is what gets announced. While a file is
    // being opened this is a temporary document, and open() holds its signal back until the whole
    // file has proved well formed. A serializer can also be made without a document, hence the
    // test.
    if (LxDocument *document = serializer.document())
        document->notifyGMapItemCountChanged();

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(reader.attributes(), *map);
        } else if (reader.name() == u"InitValue") {
            // Once InitValue is present every field below is overwritten: a missing attribute is
            // handed on as an empty value, not passed over.
            const QXmlStreamAttributes start = reader.attributes();
            map->initLatLng.latitude = ValueText::toReal(start.value(QLatin1String("Latitude")));
            map->initLatLng.longitude = ValueText::toReal(start.value(QLatin1String("Longitude")));
            map->zoomLevel = ValueText::toInt(start.value(QLatin1String("Level")));
            map->diffVisited = ValueText::toFlag(start.value(QLatin1String("DiffVisited")));
            map->isShowNavigator = ValueText::toFlag(start.value(QLatin1String("IsShowNavigator")));
            map->backgroundColor = colorFromText(start.value(QLatin1String("BackgroundColor")).toString());
            map->borderColor = colorFromText(start.value(QLatin1String("BorderColor")).toString());
        }
        // Only attributes were read, so the reader still stands on the child's start tag; known
        // and unknown children are left the same way.
        reader.skipCurrentElement();
    }
    return map.release();
}
