/*
 * Stores a thumbnail strip as a Thumbnail element and rebuilds it. The strip's look goes on the
 * start tag, its rectangle into bounds, the cell settings into cellPro, and each cell into one
 * FileNameList child, so the order of those children is the order of the cells. Reading fills the
 * fields first and loads the pictures only after the last child. The name counter is a static of
 * the item class, so the last strip read decides its value.
 */
#include "projectfile/thumbnailelement.h"

#include "document/colortext.h"
#include "document/fonttext.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/thumbnailitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// An absent attribute reaches colorFromText as an empty string.
QColor color(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return colorFromText(attributes.value(name).toString());
}

// A cell larger than any stage reads as 0, as a bounds value does: the
// strip's layout adds to it and multiplies it in whole pixels.
int cellSize(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    // Text that is no integer is already 0 after toInt. The range check lets negative sizes
    // through: -5 stays -5, while 20000000 lies beyond the limit of 1e7 and becomes 0.
    const int size = ValueText::toInt(attributes.value(name));
    return size >= -WidgetForms::maxCoordinate && size <= WidgetForms::maxCoordinate ? size : 0;
}

} // namespace

// The item must be a ThumbnailItem, as the cast is not checked.
void ThumbnailElement::write(ProjectSerializer &, WidgetItem &item, QXmlStreamWriter &writer)
{
    auto &strip = static_cast<ThumbnailItem &>(item);
    writer.writeStartElement(QStringLiteral("Thumbnail"));
    writer.writeAttribute(QStringLiteral("Name"), strip.name);
    writer.writeAttribute(QStringLiteral("Style"), QString::number(strip.style));
    writer.writeAttribute(QStringLiteral("Loc"), QString::number(strip.anchor));
    writer.writeAttribute(QStringLiteral("Index"), QString::number(ThumbnailItem::nameCounter));
    writer.writeAttribute(QStringLiteral("FontColor"), colorToText(strip.nameColor));
    writer.writeAttribute(QStringLiteral("FontStyle"), fontToText(strip.nameFont));

    writer.writeStartElement(QStringLiteral("bounds"));
    WidgetForms::writeStageBounds(writer, strip);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("cellPro"));
    writer.writeAttribute(QStringLiteral("cellWidth"), QString::number(strip.cellWidth));
    writer.writeAttribute(QStringLiteral("cellHeight"), QString::number(strip.cellHeight));
    writer.writeAttribute(QStringLiteral("clickColor"), colorToText(strip.clickColor));
    writer.writeAttribute(QStringLiteral("overColor"), colorToText(strip.overColor));
    writer.writeAttribute(QStringLiteral("normalColor"), colorToText(strip.normalColor));
    writer.writeAttribute(QStringLiteral("slideColor"), colorToText(strip.slideColor));
    writer.writeAttribute(QStringLiteral("isShowName"), ValueText::fromFlag(strip.isShowName));
    writer.writeEndElement();

    // File names and scene names are two lists matched by index, and the file names set the count.
    // Should the scene list be shorter, value(i) yields an empty name where at(i) would be out of
    // range.
    for (int i = 0; i < strip.fileNames.size(); ++i) {
        // Names read from older files may hold "\"; the file keeps "/".
        QString fileName = strip.fileNames.at(i);
        // The replacement works on a copy, so the strip keeps its own spelling: "a\b.jpg" is
        // written as "a/b.jpg".
        fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
        writer.writeStartElement(QStringLiteral("FileNameList"));
        writer.writeAttribute(QStringLiteral("filename"), fileName);
        writer.writeAttribute(QStringLiteral("scenename"), strip.sceneNames.value(i));
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

WidgetItem *ThumbnailElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto strip = std::make_unique<ThumbnailItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    strip->anchor = ValueText::toInt(attributes.value(QLatin1String("Loc")));
    strip->name = attributes.value(QLatin1String("Name")).toString();
    // The stored size stays: the style is taken without resizing.
    strip->style = ValueText::toInt(attributes.value(QLatin1String("Style")));
    ThumbnailItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    strip->nameColor = color(attributes, QLatin1String("FontColor"));
    strip->nameFont = fontFromText(attributes.value(QLatin1String("FontStyle")).toString());

    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes values = reader.attributes();
        if (reader.name() == u"bounds") {
            // The default origin applies here, unlike for a text area: X=40, Y=30 also becomes the
            // top left corner of the rectangle.
            WidgetForms::readStageBounds(values, *strip);
        } else if (reader.name() == u"cellPro") {
            strip->cellWidth = cellSize(values, QLatin1String("cellWidth"));
            strip->cellHeight = cellSize(values, QLatin1String("cellHeight"));
            strip->isShowName = ValueText::toFlag(values.value(QLatin1String("isShowName")));
            strip->clickColor = color(values, QLatin1String("clickColor"));
            strip->overColor = color(values, QLatin1String("overColor"));
            strip->normalColor = color(values, QLatin1String("normalColor"));
            strip->slideColor = color(values, QLatin1String("slideColor"));
        } else if (reader.name() == u"FileNameList") {
            // Both lists grow together, even when an attribute is absent and gives an empty
            // string, which keeps the indexes in step.
            strip->fileNames.append(values.value(QLatin1String("filename")).toString());
            strip->sceneNames.append(values.value(QLatin1String("scenename")).toString());
        }
        reader.skipCurrentElement();
    }
    // This has to follow the loop, because the file names and cell sizes come from children that
    // may stand in any order.
    strip->loadThumbnails(serializer.document());
    return strip.release();
}
