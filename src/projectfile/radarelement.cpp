/*
 * Stores a radar item as one "Radar" element of the project file and builds a new item from such
 * an element. Plain settings become attributes of the element itself, while pictures, bounds, hint
 * and scan area each go into a child element, mostly through the shared WidgetForms helpers.
 * Reading finds the children by name, so their order does not matter and unknown ones are passed
 * over. Names of elements and attributes must stay the same on both sides, or a saved value is not
 * found again.
 */
#include "projectfile/radarelement.h"

#include "document/colortext.h"
#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/radaritem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void RadarElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    // Another item of the radar's type (a stand-in) has none of the fields.
    auto *radarItem = dynamic_cast<RadarItem *>(&item);
    // Leaving before the start element is written keeps an empty "Radar" out of the file, which
    // would otherwise be read back as a real radar.
    if (!radarItem)
        return;
    RadarItem &radar = *radarItem;
    writer.writeStartElement(QStringLiteral("Radar"));
    writer.writeAttribute(QStringLiteral("Name"), radar.name);
    // The counter belongs to the class, not to this radar, so the radars written in one pass store
    // the same number as long as it does not change meanwhile.
    writer.writeAttribute(QStringLiteral("Index"), QString::number(RadarItem::nameCounter));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(radar.bgColor));
    writer.writeAttribute(QStringLiteral("BgColorCheck"), ValueText::fromFlag(radar.bgColorCheck));
    writer.writeAttribute(QStringLiteral("BgImageCheck"), ValueText::fromFlag(radar.bgImageCheck));

    writer.writeStartElement(QStringLiteral("Image"));
    WidgetForms::writeStatePictures(serializer, writer, radar);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeAnchoredBounds(writer, radar);
    writer.writeEndElement();

    WidgetForms::writeHint(serializer, writer, QStringLiteral("Hint"), QStringLiteral("HintFilePath"),
                           radar.hint);

    writer.writeStartElement(QStringLiteral("ScanArea"));
    writer.writeAttribute(QStringLiteral("Color"), colorToText(radar.scanAreaColor));
    writer.writeAttribute(QStringLiteral("Alpha"), QString::number(radar.scanAreaAlpha));
    writer.writeAttribute(QStringLiteral("StartAngle"), QString::number(radar.startAngle));
    writer.writeAttribute(QStringLiteral("SpanAngle"), QString::number(radar.spanAngle));
    writer.writeAttribute(QStringLiteral("LinkScene"), QString::number(radar.linkScene));
    writer.writeAttribute(QStringLiteral("Radius"), QString::number(radar.radius));
    writer.writeEndElement();

    writer.writeEndElement();
}

// Expects the reader on the "Radar" start element and leaves it on the matching end element, or
// where the XML broke off. The caller owns the returned item.
WidgetItem *RadarElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto radar = std::make_unique<RadarItem>();
    LxDocument *document = serializer.document();
    const QString folder = document ? document->projectFolder() : QString();
    radar->projectFolder = folder;
    const QXmlStreamAttributes attributes = reader.attributes();
    radar->name = attributes.value(QLatin1String("Name")).toString();
    // Replaces the shared counter on each radar read, so the last one in the file decides its
    // value.
    RadarItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    radar->bgColor = colorFromText(attributes.value(QLatin1String("BgColor")).toString());
    radar->bgColorCheck = ValueText::toFlag(attributes.value(QLatin1String("BgColorCheck")));
    radar->bgImageCheck = ValueText::toFlag(attributes.value(QLatin1String("BgImageCheck")));

    bool hasImages = false;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes child = reader.attributes();
        if (reader.name() == u"bounds") {
            WidgetForms::readAnchoredBounds(child, *radar);
        } else if (reader.name() == u"Image") {
            // The element's presence alone counts: a radar saved with an "Image" element that
            // names no pictures does not get the defaults.
            hasImages = true;
            WidgetForms::readStatePictures(serializer, child, *radar);
        } else if (reader.name() == u"Hint") {
            WidgetForms::readHint(serializer, child, QStringLiteral("HintFilePath"), radar->hint);
        } else if (reader.name() == u"ScanArea") {
            // The opacity decides the colour's alpha.
            radar->setScanAreaOpacity(ValueText::toInt(child.value(QLatin1String("Alpha"))));
            radar->setScanAreaColor(colorFromText(child.value(QLatin1String("Color")).toString()));
            radar->startAngle = ValueText::toInt(child.value(QLatin1String("StartAngle")));
            radar->spanAngle = ValueText::toInt(child.value(QLatin1String("SpanAngle")));
            radar->linkScene = ValueText::toInt(child.value(QLatin1String("LinkScene")));
            // Bounded as positions are: the scan circle's corners and
            // diameter are worked out in int pixels.
            const int radius = ValueText::toInt(child.value(QLatin1String("Radius")));
            // A radius outside the range becomes 0 instead of the nearest limit: 120 stays 120,
            // but -5 gives 0.
            radar->radius = radius >= 0 && radius <= WidgetForms::maxCoordinate ? radius : 0;
        }
        // The branches read only attributes, so the reader still stands on the child's start
        // element. Without this step the next readNextStartElement would meet that child's end,
        // return false and end the loop after the first child.
        reader.skipCurrentElement();
    }
    // A radar stored without pictures takes the defaults, brought into the
    // project being read.
    if (!hasImages && !folder.isEmpty())
        serializer.importDefaultPicturesWhenRead(radar.get(), folder);
    return radar.release();
}
