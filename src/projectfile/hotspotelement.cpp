#include "projectfile/hotspotelement.h"

#include "projectfile/projectserializer.h"
#include "projectfile/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/hotspotitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// A stored path made absolute; no stored path stays none rather than naming
// the project folder.
QString storedPath(const ProjectSerializer &serializer, const QXmlStreamAttributes &attributes,
                   QLatin1String name)
{
    const QString stored = attributes.value(name).toString();
    return stored.isEmpty() ? QString() : serializer.absolutePath(stored);
}

} // namespace

void HotspotElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &hotspot = static_cast<HotspotItem &>(item);
    writer.writeStartElement(QStringLiteral("Hotspot"));
    writer.writeAttribute(QStringLiteral("Name"), hotspot.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(HotspotItem::nameCounter));
    WidgetForms::writeConstantAttributes(writer);

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeAnchoredBounds(writer, hotspot);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("image"));
    writer.writeAttribute(QStringLiteral("normal"), serializer.relativePath(hotspot.absolutePicturePath(hotspot.normalImage)));
    writer.writeAttribute(QStringLiteral("press"), serializer.relativePath(hotspot.absolutePicturePath(hotspot.pressImage)));
    writer.writeAttribute(QStringLiteral("over"), serializer.relativePath(hotspot.absolutePicturePath(hotspot.overImage)));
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
    HotspotItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Stored paths are made absolute, so relative ones never need the folder.
    const QString folder = serializer.absolutePath(QString());
    hotspot->projectFolder = folder;

    bool hasPictures = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readAnchoredBounds(reader.attributes(), *hotspot);
        } else if (reader.name() == u"image") {
            const QXmlStreamAttributes image = reader.attributes();
            hasPictures = true;
            hotspot->setNormalImage(storedPath(serializer, image, QLatin1String("normal")));
            hotspot->pressImage = storedPath(serializer, image, QLatin1String("press"));
            hotspot->overImage = storedPath(serializer, image, QLatin1String("over"));
        } else if (reader.name() == u"Hint") {
            WidgetForms::readHint(serializer, reader.attributes(), QStringLiteral("HintFilePath"),
                                  hotspot->hint);
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(hotspot->actionModel, reader);
            continue;
        }
        reader.skipCurrentElement();
    }
    if (!hasPictures)
        hotspot->importDefaultPictures(folder);
    return hotspot.release();
}
