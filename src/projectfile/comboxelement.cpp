/*
 * Stores a ComboxItem as a Combox element with the children bounds, FontSetting and Style, and
 * rebuilds it from them. Colours and the font travel as text through paired conversion functions.
 * Attribute names must stay the same in write and read, the spelling SelecItemBgColor included, or
 * stored projects lose the value. ComboxItem::nameCounter is shared by all boxes but saved with
 * each, so the last box read sets it.
 */
#include "projectfile/comboxelement.h"

#include "document/colortext.h"
#include "document/fonttext.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/comboxitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

void ComboxElement::write(ProjectSerializer &, WidgetItem &item, QXmlStreamWriter &writer)
{
    // The item must be a ComboxItem, since static_cast makes no check at run time.
    auto &box = static_cast<ComboxItem &>(item);
    writer.writeStartElement(QStringLiteral("Combox"));
    writer.writeAttribute(QStringLiteral("Name"), box.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(ComboxItem::nameCounter));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(box.anchor));
    WidgetForms::writeConstantAttributes(writer);
    writer.writeAttribute(QStringLiteral("strlistStyle"), QString::number(box.dataStyle));
    // The published tour takes the names from the project; only the shown
    // entry is kept.
    writer.writeAttribute(QStringLiteral("strlistName"), box.entries.value(0));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, box);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("FontSetting"));
    writer.writeAttribute(QStringLiteral("FontColor"), colorToText(box.fontColor));
    writer.writeAttribute(QStringLiteral("FontStyle"), fontToText(box.font));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Style"));
    writer.writeAttribute(QStringLiteral("BgColor"), colorToText(box.bgColor));
    writer.writeAttribute(QStringLiteral("borderColor"), colorToText(box.borderColor));
    writer.writeAttribute(QStringLiteral("ScrollButtonColor"), colorToText(box.scrollButtonColor));
    writer.writeAttribute(QStringLiteral("SelecItemBgColor"), colorToText(box.selectedItemBgColor));
    writer.writeEndElement();
    writer.writeEndElement();
}

WidgetItem *ComboxElement::read(ProjectSerializer &, QXmlStreamReader &reader)
{
    auto box = std::make_unique<ComboxItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    box->name = attributes.value(QLatin1String("Name")).toString();
    ComboxItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    box->dataStyle = ValueText::toInt(attributes.value(QLatin1String("strlistStyle")));
    // An empty entry is no entry: the box then shows its name, as before saving.
    const QString shown = attributes.value(QLatin1String("strlistName")).toString();
    // An empty list is written as an empty strlistName, because value(0) then returns an empty
    // string, and entries is left alone here. A list of A, B and C comes back as A alone.
    if (!shown.isEmpty())
        box->entries = QStringList{shown};
    box->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));

    // Reading attributes does not move the reader, so every branch falls through to
    // skipCurrentElement, which also passes over elements of unknown name.
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes child = reader.attributes();
        if (reader.name() == u"bounds") {
            WidgetForms::readStageBounds(child, *box, WidgetForms::RectOrigin::AtZero);
        } else if (reader.name() == u"FontSetting") {
            box->fontColor = colorFromText(child.value(QLatin1String("FontColor")).toString());
            box->font = fontFromText(child.value(QLatin1String("FontStyle")).toString());
        } else if (reader.name() == u"Style") {
            // Without a Style element the box keeps the colours it was constructed with. With one,
            // all four are assigned, and an absent attribute reaches colorFromText as empty text.
            box->bgColor = colorFromText(child.value(QLatin1String("BgColor")).toString());
            box->borderColor = colorFromText(child.value(QLatin1String("borderColor")).toString());
            box->scrollButtonColor = colorFromText(child.value(QLatin1String("ScrollButtonColor")).toString());
            box->selectedItemBgColor = colorFromText(child.value(QLatin1String("SelecItemBgColor")).toString());
        }
        reader.skipCurrentElement();
    }
    // Ownership passes to the caller.
    return box.release();
}
