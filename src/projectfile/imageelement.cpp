/*
 * Stores a picture item with its display mode, anchor, place and actions. write() makes the
 * picture's path relative to the folder being saved into, and read() makes it absolute again.
 * Reading sets the mode first, then the rectangle and the picture as their elements come, and fits
 * the item to its picture last, when all three are known.
 */
#include "projectfile/imageelement.h"

#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/imageitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void ImageElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &image = static_cast<ImageItem &>(item);
    writer.writeStartElement(QStringLiteral("ImageViewer"));
    writer.writeAttribute(QStringLiteral("Name"), image.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(ImageItem::nameCounter));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(image.anchor));
    writer.writeAttribute(QStringLiteral("Style"), QString::number(image.displayMode));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, image);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("image"));
    // An absolute path passes rebasedPath() unchanged and is made relative here: /p/a/pic.png
    // saved into /p/b becomes ../a/pic.png. A relative one is first moved from the document's
    // folder to the new one.
    writer.writeAttribute(QStringLiteral("normal"),
                          serializer.relativePath(serializer.rebasedPath(image.normalImage)));
    writer.writeEndElement();
    serializer.writeActionSet(image.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *ImageElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto image = std::make_unique<ImageItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    image->name = attributes.value(QLatin1String("Name")).toString();
    ImageItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Without a stored mode the picture is stretched, as on a new image.
    const QStringView style = attributes.value(QLatin1String("Style"));
    // The test covers both a missing and an empty Style; a stored "0" is not empty and is taken as
    // mode 0.
    image->setDisplayMode(style.isEmpty() ? int(ImageItem::Stretched) : ValueText::toInt(style));
    image->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(reader.attributes(), *image, WidgetForms::RectOrigin::AtZero);
        } else if (reader.name() == u"image") {
            // An empty path means no picture, not the project folder.
            const QString stored = reader.attributes().value(QLatin1String("normal")).toString();
            image->setFilePath(stored.isEmpty() ? QString() : serializer.absolutePath(stored));
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(image->actionModel, reader);
            continue;
        }
        reader.skipCurrentElement();
    }
    // At Actual Size the item has its picture's size, the picture where the
    // stage showed it.
    image->fitAroundPicture();
    // The caller takes ownership, and readWidgetSet() brings a size out of range back into it
    // after the fitting above.
    return image.release();
}
