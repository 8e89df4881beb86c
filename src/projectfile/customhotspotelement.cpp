/*
 * Stores a PolyHotspotItem as a CustomHotspot element and rebuilds it. The outline is kept twice
 * as text, in image points and in yaw and pitch; pointsText writes both lists, and pointsFrom
 * takes them apart with takeNumber. Each of the three fills is a colour with a percent beside it,
 * and the percent decides the opacity. PolyHotspotItem::nameCounter is shared by all polygons, so
 * the last one read sets it.
 */
#include "projectfile/customhotspotelement.h"

#include "document/colortext.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "projectfile/widgetforms.h"
#include "widgets/polyhotspotitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

namespace {

// The text of one number from the start of the text up to the separator; a
// leading "-" belongs to the number. The rest after the separator is left
// in rest (empty when there is none).
QStringView takeNumber(QStringView text, QChar separator, QStringView &rest)
{
    // The separator may itself be a minus, so the search skips a leading sign. With "-" as
    // separator, "-12-34" gives "-12" and leaves "34", while "12--34" gives "12" and leaves "-34".
    const qsizetype end = text.indexOf(separator, text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (end < 0) {
        rest = QStringView();
        return text;
    }
    rest = text.mid(end + 1);
    return text.left(end);
}

// Reads the form pointsText writes: "10-20,30-40," with "-" as separator becomes (10, 20) and (30,
// 40). The parse argument decides how the text of one coordinate turns into a number.
template<typename Parse>
QVector<QPointF> pointsFrom(QStringView text, QChar separator, Parse parse)
{
    QVector<QPointF> points;
    const QList<QStringView> parts = text.split(QLatin1Char(','));
    for (QStringView part : parts) {
        // The comma after the last point makes split return an empty part at the end, which is
        // dropped here and not read as a point.
        if (part.size() < 2)
            continue;
        QStringView rest;
        const QStringView first = takeNumber(part, separator, rest);
        QStringView unused;
        // Normally rest holds no further separator and is returned whole. In "1_2_3" the second
        // number is "2", and the "3" is dropped through unused.
        const QStringView second = takeNumber(rest, separator, unused);
        points.append(QPointF(parse(first), parse(second)));
    }
    return points;
}

// Every point ends with a comma, the last one too, and an empty list gives an empty text, which
// pointsFrom turns back into an empty list.
QString pointsText(const QVector<QPointF> &points, QChar separator)
{
    QString text;
    for (const QPointF &point : points)
        text += ValueText::fromReal(point.x()) + separator + ValueText::fromReal(point.y()) + QLatin1Char(',');
    return text;
}

} // namespace

QString CustomHotspotElement::imagePointsText(const QVector<QPointF> &points)
{
    // The separators come in pairs: "-" here and in imagePointsFrom, "_" in yawPitchText and
    // yawPitchFrom. Changing one side alone would make stored outlines unreadable.
    return pointsText(points, QLatin1Char('-'));
}

QString CustomHotspotElement::yawPitchText(const QVector<QPointF> &points)
{
    return pointsText(points, QLatin1Char('_'));
}

QVector<QPointF> CustomHotspotElement::imagePointsFrom(QStringView text)
{
    // Image points come back as whole numbers, yaw and pitch as floating-point ones.
    return pointsFrom(text, QLatin1Char('-'), [](QStringView number) { return ValueText::toInt(number); });
}

QVector<QPointF> CustomHotspotElement::yawPitchFrom(QStringView text)
{
    return pointsFrom(text, QLatin1Char('_'), [](QStringView number) { return ValueText::toFloat(number); });
}

void CustomHotspotElement::write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer)
{
    // Only a polygon hotspot has the fields below; a stand-in of its type
    // is left out.
    auto *polygonItem = dynamic_cast<PolyHotspotItem *>(&item);
    if (!polygonItem)
        return;
    PolyHotspotItem &polygon = *polygonItem;
    writer.writeStartElement(QStringLiteral("CustomHotspot"));
    writer.writeAttribute(QStringLiteral("Name"), polygon.name);
    writer.writeAttribute(QStringLiteral("Index"), QString::number(PolyHotspotItem::nameCounter));
    WidgetForms::writeConstantAttributes(writer);

    writer.writeStartElement(QStringLiteral("bounds"));
    // The size it was drawn at, not its size under the view of the moment.
    WidgetForms::writeAnchoredBounds(writer, polygon, polygon.drawnSize);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("image"));
    // A fill's opacity is its percent: the colour is written with the alpha
    // the percent gives, as it is shown and as it reads back.
    const auto fill = [](QColor colour, int percent) {
        // The colour is passed by value, so the polygon's own colour keeps its alpha while the
        // project is saved.
        colour.setAlpha(PolyHotspotItem::alphaOf(percent));
        return colorToText(colour);
    };
    writer.writeAttribute(QStringLiteral("clickColor"), fill(polygon.clickColor, polygon.clickAlpha));
    writer.writeAttribute(QStringLiteral("overColor"), fill(polygon.overColor, polygon.overAlpha));
    writer.writeAttribute(QStringLiteral("normalColor"), fill(polygon.normalColor, polygon.normalAlpha));
    writer.writeAttribute(QStringLiteral("normalAlpha"), QString::number(polygon.normalAlpha));
    writer.writeAttribute(QStringLiteral("overAlpha"), QString::number(polygon.overAlpha));
    writer.writeAttribute(QStringLiteral("clickAlpha"), QString::number(polygon.clickAlpha));
    writer.writeAttribute(QStringLiteral("Polygon"), imagePointsText(polygon.imagePolygon));
    writer.writeAttribute(QStringLiteral("PolygonYawPitch"), yawPitchText(polygon.yawPitchPolygon));
    writer.writeEndElement();

    WidgetForms::writeHint(serializer, writer, QStringLiteral("Hint"), QStringLiteral("HintFilePath"),
                           polygon.hint);
    serializer.writeActionSet(polygon.actionModel, writer);
    writer.writeEndElement();
}

WidgetItem *CustomHotspotElement::read(ProjectSerializer &serializer, QXmlStreamReader &reader)
{
    auto polygon = std::make_unique<PolyHotspotItem>();
    const QXmlStreamAttributes attributes = reader.attributes();
    polygon->name = attributes.value(QLatin1String("Name")).toString();
    PolyHotspotItem::nameCounter = ValueText::toInt(attributes.value(QLatin1String("Index")));
    // Selectable only and without grips, as a drawn one.
    polygon->setFlags(QGraphicsItem::ItemIsSelectable);
    polygon->resizable = false;

    while (reader.readNextStartElement()) {
        if (reader.name() == u"bounds") {
            WidgetForms::readAnchoredBounds(reader.attributes(), *polygon);
            // write stores drawnSize and not the current rect, so it has to be set from the bounds
            // just read for the size to survive the next save.
            polygon->drawnSize = polygon->rect().size();
        } else if (reader.name() == u"image") {
            const QXmlStreamAttributes image = reader.attributes();
            const auto colour = [&image](const char *name) {
                return colorFromText(image.value(QLatin1String(name)).toString());
            };
            const auto percent = [&image](const char *name) {
                return ValueText::toInt(image.value(QLatin1String(name)));
            };
            // The percents are read before the colours because the alphas of clickColor and
            // overColor are worked out from them below, and normalAlpha is in place when
            // setNormalColor is called.
            polygon->clickAlpha = percent("clickAlpha");
            polygon->overAlpha = percent("overAlpha");
            polygon->normalAlpha = percent("normalAlpha");
            polygon->clickColor = colour("clickColor");
            // This replaces whatever alpha the colour text carried. The percent comes from the
            // file without a range check, so the result is held to 0..255, the range setAlpha
            // takes.
            polygon->clickColor.setAlpha(std::clamp(PolyHotspotItem::alphaOf(polygon->clickAlpha), 0, 255));
            polygon->overColor = colour("overColor");
            polygon->overColor.setAlpha(std::clamp(PolyHotspotItem::alphaOf(polygon->overAlpha), 0, 255));
            polygon->setNormalColor(colour("normalColor"));
            polygon->imagePolygon = imagePointsFrom(image.value(QLatin1String("Polygon")));
            polygon->yawPitchPolygon = yawPitchFrom(image.value(QLatin1String("PolygonYawPitch")));
        } else if (reader.name() == u"Hint") {
            WidgetForms::readHint(serializer, reader.attributes(), QStringLiteral("HintFilePath"),
                                  polygon->hint);
        } else if (reader.name() == u"ActionSet") {
            serializer.readActionSet(polygon->actionModel, reader);
            // readActionSet is relied on to end at its own end tag; a further skip would swallow
            // the children that follow.
            continue;
        }
        reader.skipCurrentElement();
    }
    // The caller takes ownership of the finished polygon.
    return polygon.release();
}
