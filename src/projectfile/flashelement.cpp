/*
 * Turns a Flash item into its XML element and back. write() puts the item's own values into the
 * start tag, its place into child elements and its actions last. read() takes the attributes
 * first, then the children in whatever order they come, and leaves the reader on the element's end
 * tag, from where readWidgetSet() goes on to the next item.
 */
#include "projectfile/flashelement.h"

#include "document/colortext.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/flashitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void FlashElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    // The cast is not checked: writeWidget() picks this method by the item's type(), and the item
    // must really be a FlashItem.
    auto &flash = static_cast<FlashItem &>(item);
    writer.writeStartElement(QStringLiteral("Flash"));
    writer.writeAttribute(QStringLiteral("Name"), flash.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(FlashItem::nameCounter));
    writer.writeAttribute(QStringLiteral("FileName"), serializer.relativePath(serializer.rebasedPath(flash.filePath)));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(flash.anchor));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(flash.bgColor));
    writer.writeAttribute(QStringLiteral("InnerScene"), ValueText::fromFlag(flash.anchoredToImage));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeSceneBounds(writer, flash);
    writer.writeEndElement();
    WidgetForms::writeCoordinate(writer, flash);
    serializer.writeActionSet(flash.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *FlashElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto flash = std::make_unique<FlashItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    flash->name = attributes.value(QLatin1String("Name")).toString();
    const QString file = attributes.value(QLatin1String("FileName")).toString();
    // absolutePath() answers an empty string with the project folder, so a missing movie is kept
    // apart as an empty path.
    flash->filePath = file.isEmpty() ? QString() : serializer.absolutePath(file);
    FlashItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    flash->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    flash->bgColor = colorFromText(attributes.value(QLatin1String("BgColor")).toString());
    flash->anchoredToImage = ValueText::toFlag(attributes.value(QLatin1String("InnerScene")));

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readSceneBounds(reader.attributes(), *flash);
        } else if (reader.name() == u"coordinate") {
            WidgetForms::readCoordinate(reader.attributes(), *flash);
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(flash->actionModel, reader);
            // readActionSet() has already reached the end tag of ActionSet; skipping once more
            // would run to the end of Flash and swallow the children that follow.
            continue;
        }
        reader.skipCurrentElement();
    }
    return flash.release();
}
