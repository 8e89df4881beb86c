/*
 * Stores a text area as a TextArea element and builds one back from it. Writing puts the name,
 * name counter, alignment and anchor on the start tag, then adds the bounds, Property and FontStr
 * children. Reading takes the start tag first and then the children in whatever order they come,
 * passing over names it does not know. The name counter is a static of the item class, so it is
 * stored with each text area and the last element read decides its value.
 */
#include "projectfile/textareaelement.h"

#include "document/colortext.h"
#include "document/fonttext.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/textareaitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

// The cast below is unchecked, so the item must really be a TextAreaItem. The kinds table pairs
// this writer with that item type.
void TextAreaElement::write(ProjectSerializer &, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &area = static_cast<TextAreaItem &>(item);
    writer.writeStartElement(QStringLiteral("TextArea"));
    writer.writeAttribute(QStringLiteral("Name"), area.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(TextAreaItem::nameCounter));
    WidgetForms::writeConstantAttributes(writer);
    writer.writeAttribute(QStringLiteral("alignStyle"), QString::number(area.alignStyle));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(area.anchor));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, area);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Property"));
    writer.writeAttribute(QStringLiteral("bgColor"), colorToText(area.bgColor));
    writer.writeAttribute(QStringLiteral("bdColor"), colorToText(area.bdColor));
    writer.writeAttribute(QStringLiteral("sbColor"), colorToText(area.scrollBarColor));
    writer.writeAttribute(QStringLiteral("bgAlpha"), QString::number(area.bgAlpha));
    writer.writeAttribute(QStringLiteral("bdAlpha"), QString::number(area.bdAlpha));
    writer.writeAttribute(QStringLiteral("sbAlpha"), QString::number(area.scrollBarAlpha));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("FontStr"));
    writer.writeAttribute(QStringLiteral("Str"), area.text);
    writer.writeAttribute(QStringLiteral("FontColor"), colorToText(area.fontColor));
    writer.writeAttribute(QStringLiteral("FontStyle"), fontToText(area.font));
    writer.writeEndElement();
    writer.writeEndElement();
}

WidgetItem *TextAreaElement::read(ProjectSerializer &, QXmlStreamReader &reader)
{
    auto area = std::make_unique<TextAreaItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    area->name = attributes.value(QLatin1String("Name")).toString();
    TextAreaItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    area->alignStyle = ValueText::toInt(attributes.value(QLatin1String("alignStyle")));
    area->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));

    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes child = reader.attributes();
        if (reader.name() == u"bounds") {
            // With AtZero the rectangle starts at the item's own origin: X=40, Y=30, W=200, H=100
            // gives position (40, 30) and rectangle (0, 0, 200, 100).
            WidgetForms::readStageBounds(child, *area, WidgetForms::RectOrigin::AtZero);
        } else if (reader.name() == u"Property") {
            // The percentages decide the colours' alphas.
            area->setBgColor(colorFromText(child.value(QLatin1String("bgColor")).toString()));
            area->setBdColor(colorFromText(child.value(QLatin1String("bdColor")).toString()));
            area->setScrollBarColor(colorFromText(child.value(QLatin1String("sbColor")).toString()));
            area->setBgAlpha(ValueText::toInt(child.value(QLatin1String("bgAlpha"))));
            area->setBdAlpha(ValueText::toInt(child.value(QLatin1String("bdAlpha"))));
            area->setScrollBarAlpha(ValueText::toInt(child.value(QLatin1String("sbAlpha"))));
        } else if (reader.name() == u"FontStr") {
            area->text = child.value(QLatin1String("Str")).toString();
            area->fontColor = colorFromText(child.value(QLatin1String("FontColor")).toString());
            area->font = fontFromText(child.value(QLatin1String("FontStyle")).toString());
            area->update();
        }
        // The reader still stands on the child's start tag here. Skipping to its end lets the next
        // readNextStartElement find the following sibling; without the skip, an empty child's end
        // tag would end the loop and the later children would be lost.
        reader.skipCurrentElement();
    }
    // Ownership passes to the caller with the raw pointer.
    return area.release();
}
