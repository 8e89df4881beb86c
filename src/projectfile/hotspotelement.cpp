/*
 * Writes and reads an image hotspot, with its place, state pictures, hint and actions each in
 * child elements of their own. read() also remembers whether an image element was met, because a
 * hotspot without one gets default pictures. While a file is being opened these are only asked for
 * here, and the item takes them once the whole file has been read.
 */
#include "projectfile/hotspotelement.h"

#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/hotspotitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void HotspotElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    // Only a hotspot item has the fields below; another item of the
    // hotspot's type (a stand-in) is left out.
    auto *hotspotItem = dynamic_cast<HotspotItem *>(&item);
    // Decided before the start tag is opened, so an item left out leaves no empty element behind.
    if (!hotspotItem)
        return;
    HotspotItem &hotspot = *hotspotItem;
    writer.writeStartElement(QStringLiteral("Hotspot"));
    writer.writeAttribute(QStringLiteral("Name"), hotspot.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(HotspotItem::nameCounter));
    WidgetForms::writeConstantAttributes(writer);

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeAnchoredBounds(writer, hotspot);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("image"));
    WidgetForms::writeStatePictures(serializer, writer, hotspot);
    writer.writeEndElement();

    WidgetForms::writeHint(serializer, writer, QStringLiteral("Hint"), QStringLiteral("HintFilePath"),
                           hotspot.hint);
    serializer.writeActionSet(hotspot.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *HotspotElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto hotspot = std::make_unique<HotspotItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    hotspot->name = attributes.value(QLatin1String("Name")).toString();
    // One counter serves the whole class: each hotspot read overwrites it, so the last Index in
    // the file stands.
    HotspotItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Stored paths are made absolute, so relative ones never need the folder.
    const QString folder = serializer.absolutePath(QString());
    // For an empty string absolutePath() gives the folder itself, which open() has set to that of
    // the file being read.
    hotspot->projectFolder = folder;

    bool hasPictures = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readAnchoredBounds(reader.attributes(), *hotspot);
        } else if (reader.name() == u"image") {
            // The presence of the element counts, not its paths: even if all of them are empty, no
            // defaults are brought in.
            hasPictures = true;
            WidgetForms::readStatePictures(serializer, reader.attributes(), *hotspot);
        } else if (reader.name() == u"Hint") {
            WidgetForms::readHint(serializer, reader.attributes(), QStringLiteral("HintFilePath"),
                                  hotspot->hint);
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(hotspot->actionModel, reader);
            continue;
        }
        reader.skipCurrentElement();
    }
    // The serializer may keep this bare pointer until reading is over, so the item has to outlive
    // this call; release() hands it on undeleted.
    if (!hasPictures)
        serializer.importDefaultPicturesWhenRead(hotspot.get(), folder);
    return hotspot.release();
}
