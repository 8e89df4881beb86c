/*
 * Writes and reads the attribute groups that several widget elements share: placement, hover hints
 * and state pictures. The bounds and picture writers add attributes to a start tag the caller has
 * just opened, so they must run before any child or text is written; the coordinate and hint
 * writers open and close an element of their own. The readers take attributes and never move the
 * XML reader, which leaves advancing it to the caller. Placement comes in a stage form and an
 * anchored form, and the scene form picks between them by the item's anchoredToImage flag.
 */
#include "projectfile/widgetforms.h"

#include "document/colortext.h"
#include "document/fonttext.h"
#include "projectfile/projectserializer.h"
#include "document/valuetext.h"
#include "items/widgetitem.h"
#include "widgets/statepictureitem.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

namespace {

// Used directly for angles, which have no limit beyond being finite; pixel values go through
// coordinate instead.
double real(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return ValueText::toReal(attributes.value(name));
}

// A position, a size or an image point: beyond any stage or panorama
// picture it reads as 0, as a number beyond its field's range does, so that
// an item is never placed or drawn where pixel arithmetic overflows.
double coordinate(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    // The limit itself is accepted: 10000000 stays, 10000001 becomes 0, and so does -10000001. A
    // negative width or height within the limit is kept.
    const double value = real(attributes, name);
    return qAbs(value) <= WidgetForms::maxCoordinate ? value : 0.0;
}

} // namespace

// Only the size of the rectangle is stored, not its origin, so the reader has to be told which
// origin the kind uses. At six significant digits, 1234.5678 is written as 1234.57.
void WidgetForms::writeStageBounds(QXmlStreamWriter &writer, const WidgetItem &item)
{
    writer.writeAttribute(QStringLiteral("X"), ValueText::fromReal(item.pos().x()));
    writer.writeAttribute(QStringLiteral("Y"), ValueText::fromReal(item.pos().y()));
    writer.writeAttribute(QStringLiteral("W"), ValueText::fromReal(item.rect().width()));
    writer.writeAttribute(QStringLiteral("H"), ValueText::fromReal(item.rect().height()));
}

void WidgetForms::readStageBounds(const QXmlStreamAttributes &attributes, WidgetItem &item,
                                  RectOrigin origin)
{
    const QPointF position(coordinate(attributes, QLatin1String("X")), coordinate(attributes, QLatin1String("Y")));
    const QSizeF size(coordinate(attributes, QLatin1String("W")), coordinate(attributes, QLatin1String("H")));
    item.setPos(position);
    // For X=40, Y=30, W=200, H=100, AtPosition gives the rectangle (40, 30, 200, 100) and AtZero
    // gives (0, 0, 200, 100); the position is (40, 30) in both cases.
    item.setRect(QRectF(origin == RectOrigin::AtPosition ? position : QPointF(), size));
}

void WidgetForms::writeAnchoredBounds(QXmlStreamWriter &writer, const WidgetItem &item)
{
    writeAnchoredBounds(writer, item, item.rect().size());
}

void WidgetForms::writeAnchoredBounds(QXmlStreamWriter &writer, const WidgetItem &item, QSizeF size)
{
    // The image point gets more digits than the rest because six would round it visibly on a large
    // picture: 12345.678 would come back as 12345.7.
    writer.writeAttribute(QStringLiteral("X"), ValueText::fromReal(item.panoAnchor.imageX, 14));
    writer.writeAttribute(QStringLiteral("Y"), ValueText::fromReal(item.panoAnchor.imageY, 14));
    writer.writeAttribute(QStringLiteral("W"), ValueText::fromReal(size.width()));
    writer.writeAttribute(QStringLiteral("H"), ValueText::fromReal(size.height()));
    writer.writeAttribute(QStringLiteral("Yaw"), ValueText::fromReal(item.panoAnchor.yaw));
    writer.writeAttribute(QStringLiteral("Pitch"), ValueText::fromReal(item.panoAnchor.pitch));
}

// The rectangle's top left corner is set to the image point, after the same range check. An absent
// attribute reads as 0, so an element without W and H gives an empty rectangle.
void WidgetForms::readAnchoredBounds(const QXmlStreamAttributes &attributes, WidgetItem &item)
{
    item.panoAnchor.imageX = coordinate(attributes, QLatin1String("X"));
    item.panoAnchor.imageY = coordinate(attributes, QLatin1String("Y"));
    item.panoAnchor.yaw = real(attributes, QLatin1String("Yaw"));
    item.panoAnchor.pitch = real(attributes, QLatin1String("Pitch"));
    item.setRect(QRectF(item.panoAnchor.imageX, item.panoAnchor.imageY, coordinate(attributes, QLatin1String("W")),
                        coordinate(attributes, QLatin1String("H"))));
}

void WidgetForms::writeSceneBounds(QXmlStreamWriter &writer, const WidgetItem &item)
{
    // With image point (2048, 512) and stage position (300, 120), an anchored item stores X=2048,
    // Y=512 and any other stores X=300, Y=120. The reader cannot tell the two apart from the
    // numbers, so the flag has to be stored elsewhere in the element.
    const QPointF point = item.anchoredToImage ? QPointF(item.panoAnchor.imageX, item.panoAnchor.imageY)
                                               : item.pos();
    writer.writeAttribute(QStringLiteral("X"), ValueText::fromReal(point.x()));
    writer.writeAttribute(QStringLiteral("Y"), ValueText::fromReal(point.y()));
    writer.writeAttribute(QStringLiteral("W"), ValueText::fromReal(item.rect().width()));
    writer.writeAttribute(QStringLiteral("H"), ValueText::fromReal(item.rect().height()));
    writer.writeAttribute(QStringLiteral("Yaw"), ValueText::fromReal(item.panoAnchor.yaw));
    writer.writeAttribute(QStringLiteral("Pitch"), ValueText::fromReal(item.panoAnchor.pitch));
}

void WidgetForms::readSceneBounds(const QXmlStreamAttributes &attributes, WidgetItem &item)
{
    // X and Y go into the anchor's image point in both cases. For an item that is not anchored
    // they are really its stage position, so the image point is wrong until readCoordinate
    // replaces it.
    readAnchoredBounds(attributes, item);
    if (!item.anchoredToImage)
        item.setPos(item.panoAnchor.imageX, item.panoAnchor.imageY);
}

void WidgetForms::writeCoordinate(QXmlStreamWriter &writer, const WidgetItem &item)
{
    // Here "lat" carries the image point's x and "lng" its y, and readCoordinate relies on the
    // same pairing. For an anchored item this repeats the X and Y of its bounds.
    writer.writeStartElement(QStringLiteral("coordinate"));
    writer.writeAttribute(QStringLiteral("lat"), ValueText::fromReal(item.panoAnchor.imageX));
    writer.writeAttribute(QStringLiteral("lng"), ValueText::fromReal(item.panoAnchor.imageY));
    writer.writeEndElement();
}

void WidgetForms::readCoordinate(const QXmlStreamAttributes &attributes, WidgetItem &item)
{
    // The bounds already gave an anchored item its image point, so the child is ignored. Otherwise
    // both values are replaced, and an absent one becomes 0.
    if (item.anchoredToImage)
        return;
    item.panoAnchor.imageX = coordinate(attributes, QLatin1String("lat"));
    item.panoAnchor.imageY = coordinate(attributes, QLatin1String("lng"));
}

// The caller chooses the element name and the picture's attribute name; readHint must be given the
// same attribute name or the picture path reads as empty.
void WidgetForms::writeHint(const ProjectSerializer &serializer, QXmlStreamWriter &writer,
                            const QString &elementName, const QString &pathAttribute,
                            const Hint &hint)
{
    writer.writeStartElement(elementName);
    writer.writeAttribute(QStringLiteral("DisplayTime"), ValueText::fromReal(hint.displayTime));
    writer.writeAttribute(QStringLiteral("TriggerTime"), ValueText::fromReal(hint.triggerTime));
    writer.writeAttribute(QStringLiteral("Str"), hint.text);
    writer.writeAttribute(QStringLiteral("FontColor"), colorToText(hint.color));
    writer.writeAttribute(QStringLiteral("FontStyle"), fontToText(hint.font));
    writer.writeAttribute(pathAttribute, serializer.relativePath(hint.imagePath));
    writer.writeEndElement();
}

// Works on the hint's attributes alone, so the caller has to match the element name and skip past
// the element. Every field assigned here is overwritten, and an absent text leaves the hint's text
// empty.
void WidgetForms::readHint(const ProjectSerializer &serializer,
                           const QXmlStreamAttributes &attributes, const QString &pathAttribute,
                           Hint &hint)
{
    hint.displayTime = ValueText::toFloat(attributes.value(QLatin1String("DisplayTime")));
    hint.triggerTime = ValueText::toFloat(attributes.value(QLatin1String("TriggerTime")));
    hint.text = attributes.value(QLatin1String("Str")).toString();
    hint.color = colorFromText(attributes.value(QLatin1String("FontColor")).toString());
    hint.font = fontFromText(attributes.value(QLatin1String("FontStyle")).toString());
    hint.imagePath = readPath(serializer, attributes, pathAttribute);
}

// An absent attribute is treated like an empty one, since value() returns an empty view for both.
QString WidgetForms::readPath(const ProjectSerializer &serializer, const QXmlStreamAttributes &attributes,
                              const QString &name)
{
    const QString stored = attributes.value(name).toString();
    return stored.isEmpty() ? QString() : serializer.absolutePath(stored);
}

void WidgetForms::writeStatePictures(const ProjectSerializer &serializer, QXmlStreamWriter &writer,
                                     const StatePictureItem &item)
{
    // Paths kept relative to the item's project are made absolute first.
    const auto stored = [&](const QString &path) { return serializer.relativePath(item.absolutePicturePath(path)); };
    writer.writeAttribute(QStringLiteral("normal"), stored(item.normalImage));
    writer.writeAttribute(QStringLiteral("press"), stored(item.pressImage));
    writer.writeAttribute(QStringLiteral("over"), stored(item.overImage));
}

void WidgetForms::readStatePictures(const ProjectSerializer &serializer, const QXmlStreamAttributes &attributes,
                                    StatePictureItem &item)
{
    // The normal picture goes through its setter, while the press and over pictures are assigned
    // as plain paths. All three are passed on as readPath returns them, absolute or empty.
    item.setNormalImage(readPath(serializer, attributes, QStringLiteral("normal")));
    item.pressImage = readPath(serializer, attributes, QStringLiteral("press"));
    item.overImage = readPath(serializer, attributes, QStringLiteral("over"));
}

void WidgetForms::writeConstantAttributes(QXmlStreamWriter &writer)
{
    // A null QString is written as an empty attribute, so ZOrder still appears in the element.
    writer.writeAttribute(QStringLiteral("ZOrder"), QString());
    writer.writeAttribute(QStringLiteral("isInitShow"), QStringLiteral("false"));
}
