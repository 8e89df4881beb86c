/*
 * Keeps a picture item's file, display mode and size consistent, and draws it. A new path goes
 * through setFilePath, which loads the picture without touching the size; choosePicture and
 * setDisplayMode then call fitToPicture inside LxScene::reshape, so that both changes count as
 * one. The resizable flag follows the mode, and painting centres an unscaled picture or stretches
 * it over the rect.
 */
#include "widgets/imageitem.h"

#include "items/filepathwalk.h"
#include "stage/lxscene.h"
#include "widgets/lximageprowidget.h"

#include <QObject>
#include <QPainter>

int ImageItem::nameCounter = 1;

ImageItem::ImageItem(QGraphicsItem *parent)
    : WidgetItem(parent)
    , picture(this, [this] { return name; })
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 160, 120);
    name = QObject::tr("Image");
}

// The picture is given a new lambda over this item; one taken over from the other item would go on
// reading that item's name, even after its deletion.
ImageItem::ImageItem(const ImageItem &other)
    : WidgetItem(other)
    , normalImage(other.normalImage)
    , picture(this, [this] { return name; }, other.picture)
    , panel(other.panel)
    , displayMode(other.displayMode)
    , anchor(other.anchor)
{
    setCursor(Qt::PointingHandCursor);
    resizable = other.resizable;
}

ImageItem::~ImageItem()
{
    if (panel)
        panel->forgetItem(this);
}

int ImageItem::type() const
{
    return Type;
}

QGraphicsItem *ImageItem::createAt(QPointF centre)
{
    return cloneAt(centre, QStringLiteral("Image") + QString::number(nameCounter++));
}

WidgetItem *ImageItem::clone()
{
    return new ImageItem(*this);
}

// Takes the item's middle and derives its top-left corner: a 160 x 120 image centred on (100, 100)
// is put at (20, 40).
void ImageItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

void ImageItem::setFilePath(const QString &path)
{
    normalImage = path;
    picture.load(path);
}

void ImageItem::choosePicture(const QString &path)
{
    LxScene::reshape(*this, [this, &path] {
        setFilePath(path);
        fitToPicture();
    });
    update();
}

void ImageItem::setDisplayMode(int mode)
{
    LxScene::reshape(*this, [this, mode] {
        displayMode = mode;
        resizable = mode != ActualSize;
        fitToPicture();
    });
    update();
}

void ImageItem::fitToPicture()
{
    // Without a picture the item would become 0 x 0 and impossible to pick.
    if (displayMode != ActualSize || picture.isNull())
        return;
    setRect(QRectF(rect().topLeft(), QSizeF(picture.size())));
}

// The offset must be worked out before setRect replaces the old size. A 100 x 50 picture in a 200
// x 100 item is drawn at (50, 25), so the item shrinks to 100 x 50 and moves by (50, 25). A larger
// picture gives a negative offset and moves it up and left.
void ImageItem::fitAroundPicture()
{
    if (displayMode != ActualSize || picture.isNull())
        return;
    // Where paintContent draws it.
    const QPointF drawnAt(int((rect().width() - picture.width()) * 0.5),
                          int((rect().height() - picture.height()) * 0.5));
    setRect(QRectF(rect().topLeft(), QSizeF(picture.size())));
    setPos(pos() + drawnAt);
}

// At Actual Size the size comes from the picture, so the path has to travel with the mode.
QVariant ImageItem::sizingSettings() const
{
    if (displayMode == ActualSize)
        return QVariantList{displayMode, normalImage};
    return QVariantList{displayMode};
}

// Empty settings fall back to Stretched. The picture is reloaded only if a path was saved and
// differs, and the rect is not refitted here.
void ImageItem::restoreSizingSettings(const QVariant &settings)
{
    const QVariantList values = settings.toList();
    displayMode = values.value(0, int(Stretched)).toInt();
    resizable = displayMode != ActualSize;
    if (values.size() > 1 && values.at(1).toString() != normalImage)
        setFilePath(values.at(1).toString());
    update();
}

void ImageItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double w = rect().width();
    const double h = rect().height();
    if (picture.isNull())
        return;
    if (displayMode == Stretched) {
        picture.draw(painter, QRectF(0, 0, w, h));
    } else {
        picture.draw(painter, QRectF(QPointF(int((w - picture.width()) * 0.5), int((h - picture.height()) * 0.5)),
                                     QSizeF(picture.size())));
    }
}

void ImageItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!picture.isNull())
        return;
    const QString text = QObject::tr("ImageViewer");
    painter->setPen(QColor(0, 0, 0, 255));
    painter->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Normal, false));
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    painter->drawText(QPointF(int((rect().width() - textWidth) * 0.5), int(0.5 * rect().height())), text);
}

void ImageItem::walkFilePaths(FilePathWalk &walk)
{
    if (!normalImage.isEmpty())
        walk.visit(normalImage);
    WidgetItem::walkFilePaths(walk);
}
