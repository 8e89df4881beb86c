/*
 * Writes the elements of the markers that stand on a panorama or a map: picture hotspots, polygon
 * hotspots and radars. Each row hands its whole element to a function here, which opens it with a
 * common start, adds the marker's point and its own values, and closes it. Points and sectors pass
 * through the writer's flat points first, so they fit the picture as the tour shows it. Hotspots
 * also turn their actions to the direction they lie in, and the kinds with state pictures choose
 * the package these go into.
 */
#include "publish/flashmarkernodes.h"

#include "document/lxdocument.h"
#include "document/lxpanomodel.h"
#include "document/xmlsafetext.h"
#include "publish/flashpublisher.h"
#include "widgets/hotspotitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace {

// Map coordinates keep more digits than sizes: a web-map marker's latitude
// and longitude need them.
QString coordinateText(double value)
{
    // Fourteen significant digits keep 31.2304167 whole, where sizeText would cut it to 31.2304.
    return QString::number(value, 'g', 14);
}

// Opens the element with its "className", "name" and "alpha".
void openMarker(FlashItemWriter &writer, const QString &element, const WidgetItem &item)
{
    writer.xml.writeStartElement(element);
    writer.xml.writeTextElement(QStringLiteral("className"), element);
    writer.xml.writeTextElement(QStringLiteral("name"), xmlSafeText(item.name));
    writer.xml.writeTextElement(QStringLiteral("alpha"), QStringLiteral("100"));
}

// The point's first coordinate goes out as Lat and the second as Lng, on flat pictures too, where
// they are the x and y in the picture.
void writeLatLng(FlashItemWriter &writer, const WidgetItem &item)
{
    const QPointF point = writer.shownPoint(item);
    writer.xml.writeTextElement(QStringLiteral("Lat"), coordinateText(point.x()));
    writer.xml.writeTextElement(QStringLiteral("Lng"), coordinateText(point.y()));
}

// Placed by its direction, so it writes no zOrder and no location. The item is not const because
// writing turns its actions and may give it a normal picture.
void writeHotspotElement(FlashItemWriter &writer, WidgetItem &widget)
{
    auto &item = static_cast<HotspotItem &>(widget);
    QXmlStreamWriter &xml = writer.xml;
    openMarker(writer, QStringLiteral("Hotspot"), item);
    xml.writeTextElement(QStringLiteral("bounds"), FlashItemWriter::directionBounds(item));
    writeLatLng(writer, item);
    writer.writeHint(item.hint);
    xml.writeTextElement(QStringLiteral("hsType"), QStringLiteral("Default"));
    xml.writeTextElement(QStringLiteral("isInitShow"), QStringLiteral("true"));
    // The bounds above carry the yaw as it is, the actions the yaw less 180: a hotspot at yaw 200
    // has bounds starting with "200" and actions facing 20.
    writer.writeActionsFacing(item, item.panoAnchor.yaw, item.panoAnchor.pitch);
    xml.writeTextElement(QStringLiteral("scaleable"), QStringLiteral("true"));
    // The state pictures join the scene files, while the hint's picture went to the resource files
    // through writeHint.
    writer.writeStatePictures(item, &FlashItemWriter::registerSceneFile);
    xml.writeEndElement();
}

// Vertices (10, 5) and (20, 5) give "10,5_20,5"; an empty polygon gives an empty text.
QString pointsText(const QVector<QPointF> &polygon)
{
    QStringList points;
    for (const QPointF &point : polygon)
        points << FlashItemWriter::sizeText(point.x()) + QLatin1Char(',') + FlashItemWriter::sizeText(point.y());
    return points.join(QLatin1Char('_'));
}

// Its look comes from three colours, so no state pictures are written or registered; the hint's
// picture is the one file it adds.
void writePolygonHotspotElement(FlashItemWriter &writer, WidgetItem &widget)
{
    auto &item = static_cast<PolyHotspotItem &>(widget);
    QXmlStreamWriter &xml = writer.xml;
    // Placed by its vertices, never by its place on the stage.
    openMarker(writer, QStringLiteral("CustomHotspot"), item);
    xml.writeTextElement(QStringLiteral("zOrder"), QStringLiteral("2"));
    xml.writeTextElement(QStringLiteral("location"), QStringLiteral("4"));
    xml.writeTextElement(QStringLiteral("bounds"), QStringLiteral("0,0,0,0"));
    writeLatLng(writer, item);
    writer.writeHint(item.hint);
    xml.writeTextElement(QStringLiteral("normalColor"), FlashItemWriter::colorText(item.normalColor));
    xml.writeTextElement(QStringLiteral("overColor"), FlashItemWriter::colorText(item.overColor));
    xml.writeTextElement(QStringLiteral("pressColor"), FlashItemWriter::colorText(item.clickColor));
    xml.writeTextElement(QStringLiteral("editedPoints"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("isInitShow"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("scaleable"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("points"), pointsText(item.yawPitchPolygon));
    xml.writeTextElement(QStringLiteral("hsType"), QStringLiteral("Default"));
    // The first vertex stands for the whole polygon's direction, x as yaw and y as pitch. value(0)
    // gives (0, 0) for an empty polygon instead of reading past the end, and the actions then face
    // yaw -180 and pitch 0.
    const QPointF first = item.yawPitchPolygon.value(0);
    writer.writeActionsFacing(item, first.x(), first.y());
    xml.writeEndElement();
}

// A radar writes no action elements; the scene it belongs to is named in an element of its own.
void writeRadarElement(FlashItemWriter &writer, WidgetItem &widget)
{
    auto &item = static_cast<RadarItem &>(widget);
    QXmlStreamWriter &xml = writer.xml;
    openMarker(writer, QStringLiteral("Radar"), item);
    const int radius = item.radius;
    // The same point is written twice, as x and y with six digits and as Lat and Lng with
    // fourteen.
    const QPointF point = writer.shownPoint(item);
    xml.writeTextElement(QStringLiteral("x"), FlashItemWriter::sizeText(point.x()));
    xml.writeTextElement(QStringLiteral("y"), FlashItemWriter::sizeText(point.y()));
    writeLatLng(writer, item);
    // The hot area is the square of side R centred on the marker; adding 0
    // keeps a radius of 0 from writing "-0".
    const QString halfBack = FlashItemWriter::sizeText(-0.5 * radius + 0.0);
    xml.writeTextElement(QStringLiteral("hotBounds"), QStringLiteral("%1,%2,%3,%4")
                                                          .arg(halfBack, halfBack, QString::number(radius),
                                                               QString::number(radius)));
    const QString diameter = FlashItemWriter::sizeText(2.0 * radius);
    // The scan area has the same centre as the hot area and twice its side. A radius of 50 gives
    // hotBounds "-25,-25,50,50" and scanBounds "-50,-50,100,100".
    xml.writeTextElement(QStringLiteral("scanBounds"), QStringLiteral("%1,%2,%3,%4")
                                                           .arg(QString::number(-radius), QString::number(-radius),
                                                                diameter, diameter));
    xml.writeTextElement(QStringLiteral("borderColor"), FlashItemWriter::colorText(item.scanAreaColor));
    xml.writeTextElement(QStringLiteral("transparence"), QString::number(item.scanAreaAlpha));
    xml.writeTextElement(QStringLiteral("pan"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("tilt"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("fov"), QStringLiteral("100"));
    // Sixteenths of a degree to whole degrees, truncated towards zero; the
    // sector turned with the picture it stands on, as its point is.
    const FlatPoints::Sector sector = writer.points.shown(FlatPoints::Sector{item.startAngle, item.spanAngle});
    // A start of 1440 gives 90 and a span of 725 gives 45. A start of -100 gives -6, not -7, as
    // the division drops the fraction.
    xml.writeTextElement(QStringLiteral("initAngle"), QString::number(sector.start / 16));
    xml.writeTextElement(QStringLiteral("rangAngle"), QString::number(sector.span / 16));
    const LxPanoInfo *scene = writer.publisher.document->panoModel.panoAt(item.linkScene);
    // When no scene is found for the link, the element is still written, but empty.
    xml.writeTextElement(QStringLiteral("scene"), scene ? xmlSafeText(scene->name) : QString());
    xml.writeTextElement(QStringLiteral("raderShape"), QStringLiteral("Ellipse"));
    xml.writeTextElement(QStringLiteral("correspondPan"), QStringLiteral("0"));
    writer.writeHint(item.hint);
    // A picture the radar shares with a scene's hotspot stays in both
    // packages: taking it out of one could leave an earlier package without it.
    writer.writeStatePictures(item, &FlashItemWriter::registerResource);
    xml.writeEndElement();
}

} // namespace

// The actions setting stays at its default although hotspots do have actions: the element function
// writes them itself, and the item writer does not read the setting for such rows.
FlashItemWriter::NodeKind flashHotspotNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("Hotspot");
    kind.writeElement = writeHotspotElement;
    return kind;
}

FlashItemWriter::NodeKind flashPolygonHotspotNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("CustomHotspot");
    kind.writeElement = writePolygonHotspotElement;
    return kind;
}

FlashItemWriter::NodeKind flashRadarNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("Radar");
    kind.writeElement = writeRadarElement;
    return kind;
}
