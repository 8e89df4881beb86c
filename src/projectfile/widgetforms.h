// The stored forms that the elements of several widget kinds share: the
// "bounds" child in its stage and anchored forms, the hover hint child and
// the state pictures and the constant attributes.
#pragma once

#include "items/hoverhint.h"

#include <QSizeF>
#include <QString>

class ProjectSerializer;
class QXmlStreamAttributes;
class QXmlStreamWriter;
class StatePictureItem;
class WidgetItem;

class WidgetForms
{
public:
    // The largest position, size or image point, in pixels, that the bounds
    // readers take; a larger one reads as 0.
    static constexpr double maxCoordinate = 1e7;

    // The bounds of an item that sits in a panorama or on the skin: "X" and
    // "Y" hold the panorama anchor's image point while the item is anchored
    // to the image and its stage position otherwise; then "W", "H", "Yaw",
    // "Pitch". Six significant digits throughout.
    static void writeSceneBounds(QXmlStreamWriter &writer, const WidgetItem &item);
    // The anchor and a rectangle (X, Y, W, H); an item not anchored to the
    // image also moves to (X, Y). Read after the item's anchoredToImage.
    static void readSceneBounds(const QXmlStreamAttributes &attributes, WidgetItem &item);
    // The "coordinate" child: the anchor's image point, whatever the flag.
    static void writeCoordinate(QXmlStreamWriter &writer, const WidgetItem &item);
    // Reads that child back into the anchor's image point of an item on the
    // skin or in a window, whose "bounds" hold its stage position instead; an
    // item anchored to the image keeps the point its bounds gave it. Read
    // after the bounds.
    static void readCoordinate(const QXmlStreamAttributes &attributes, WidgetItem &item);

    // The hover hint of an item, as its "Hint" child stores it.
    using Hint = HoverHint;

    // Where the rectangle of an item read in the stage form starts.
    enum class RectOrigin { AtPosition, AtZero };

    // "X", "Y", "W", "H" onto the current start element: the item's position
    // and the size of its rectangle. Kinds add their own attributes after.
    static void writeStageBounds(QXmlStreamWriter &writer, const WidgetItem &item);
    // Position (X, Y) and a rectangle of W x H at the origin the kind uses.
    static void readStageBounds(const QXmlStreamAttributes &attributes, WidgetItem &item,
                                RectOrigin origin = RectOrigin::AtPosition);

    // "X", "Y" (the panorama anchor's image point, 14 significant digits),
    // "W", "H", "Yaw", "Pitch" onto the current start element. "W" and "H"
    // are the item's rect, or the size given.
    static void writeAnchoredBounds(QXmlStreamWriter &writer, const WidgetItem &item);
    static void writeAnchoredBounds(QXmlStreamWriter &writer, const WidgetItem &item, QSizeF size);
    // The anchor and a rectangle (X, Y, W, H); the position is not touched.
    static void readAnchoredBounds(const QXmlStreamAttributes &attributes, WidgetItem &item);

    // The whole hint element; pathAttribute names the picture's attribute
    // ("HintFilePath", or "ToggleHintFilePath" for a toggled button).
    static void writeHint(const ProjectSerializer &serializer, QXmlStreamWriter &writer,
                          const QString &elementName, const QString &pathAttribute,
                          const Hint &hint);
    static void readHint(const ProjectSerializer &serializer,
                         const QXmlStreamAttributes &attributes, const QString &pathAttribute,
                         Hint &hint);

    // A stored file path made absolute; an empty one stays empty rather than
    // naming the project folder.
    static QString readPath(const ProjectSerializer &serializer, const QXmlStreamAttributes &attributes,
                            const QString &name);
    // "normal", "press" and "over" onto the current "image" element, relative
    // to the project being written; kinds add their own pictures after.
    static void writeStatePictures(const ProjectSerializer &serializer, QXmlStreamWriter &writer,
                                   const StatePictureItem &item);
    // The same three from an "image" element's attributes.
    static void readStatePictures(const ProjectSerializer &serializer, const QXmlStreamAttributes &attributes,
                                  StatePictureItem &item);

    // "ZOrder" empty and "isInitShow" "false", which nothing reads back.
    static void writeConstantAttributes(QXmlStreamWriter &writer);
};
