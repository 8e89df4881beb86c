/*
 * Draws a video item and keeps its link to the property panel. The constructors load the
 * placeholder and remember its cache key; once setInitEndFilePath loads a poster, the key differs
 * and the picture is drawn by paintContent instead of paintEditorMarks. The item refills the panel
 * after being placed and tells it when it is destroyed, so that the panel can drop its raw
 * pointer.
 */
#include "widgets/videoitem.h"

#include "document/sharedpictures.h"
#include "items/filepathwalk.h"
#include "items/stageresources.h"
#include "widgets/videoprowidget.h"

#include <QCursor>
#include <QDir>
#include <QObject>
#include <QPainter>

int VideoItem::nameCounter = 1;

namespace {

QPixmap videoPlaceholder()
{
    initStageResources();
    return SharedPictures::load(QStringLiteral(":/Widget/flvfile.png"));
}

} // namespace

VideoItem::VideoItem(QGraphicsItem *parent)
    : WidgetItem(parent)
    , pixmap(videoPlaceholder())
    , placeholderKey(pixmap.cacheKey())
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 80, 80);
    name = QObject::tr("Video");
    anchoredToImage = true;
}

// The key comes from this copy's own pixmap, which the class declares, and so initialises, before
// it.
VideoItem::VideoItem(const VideoItem &other)
    : WidgetItem(other)
    , bgColor(other.bgColor)
    , trackColor(other.trackColor)
    , slideColor(other.slideColor)
    , initEndFilePath(other.initEndFilePath)
    , autoPlay(other.autoPlay)
    , loop(other.loop)
    , style(other.style)
    , pixmap(videoPlaceholder())
    , filePath(other.filePath)
    , panel(other.panel)
    , anchor(other.anchor)
    , placeholderKey(pixmap.cacheKey())
{
    setCursor(Qt::PointingHandCursor);
    anchoredToImage = other.anchoredToImage;
}

VideoItem::~VideoItem()
{
    // The pointer is null once the panel itself is destroyed, so either of the two may go first.
    if (panel)
        panel->forgetItem(this);
}

int VideoItem::type() const
{
    return Type;
}

QGraphicsItem *VideoItem::createAt(QPointF centre)
{
    return cloneAt(centre, QStringLiteral("Video") + QString::number(nameCounter++));
}

WidgetItem *VideoItem::clone()
{
    return new VideoItem(*this);
}

void VideoItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

void VideoItem::setInitEndFilePath(const QString &path, const QString &baseFolder)
{
    // Stored before anything is loaded, so the path is kept even when its picture is missing.
    initEndFilePath = path;
    if (path.isEmpty())
        return;
    const QString file = baseFolder.isEmpty() ? path : QDir(baseFolder).absoluteFilePath(path);
    const QPixmap picture = SharedPictures::load(file);
    if (!picture.isNull())
        pixmap = picture;
}

QRectF VideoItem::pictureArea() const
{
    if (style != StandardStyle)
        return QRectF(0, 0, rect().width(), rect().height());
    // An item of 80 by 80 gives a picture of 80 by 60. The cuts to int match those in
    // paintContent, so the bar starts where the picture ends.
    return QRectF(0, 0, int(rect().width()), int(rect().height() - 20));
}

void VideoItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (pixmap.isNull())
        return;
    if (!showsPlaceholder())
        painter->drawPixmap(pictureArea(), pixmap, QRectF(pixmap.rect()));
    if (style != StandardStyle)
        return;
    // For an item of 80 by 80 the track lies at y 60, the 40 by 10 strip at x 0, y 65, and the 8
    // by 16 knob at x 40, y 62.
    const double h = rect().height();
    const int width = int(rect().width());
    const int pictureHeight = int(h - 20);
    painter->setBrush(QBrush(trackColor));
    painter->drawRoundedRect(QRectF(0, pictureHeight, width, 20), 10, 10, Qt::RelativeSize);
    painter->setBrush(QBrush(slideColor));
    const int half = int(width * 0.5);
    painter->drawRect(QRect(0, int(h - 20 + 5), half, 10));
    painter->drawRect(QRect(half, int(h - 20 + 2), 8, 16));
}

void VideoItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!pixmap.isNull() && showsPlaceholder())
        painter->drawPixmap(pictureArea(), pixmap, QRectF(pixmap.rect()));
}

void VideoItem::walkFilePaths(FilePathWalk &walk)
{
    for (QString *path : {&filePath, &initEndFilePath}) {
        if (!path->isEmpty())
            walk.visit(*path);
    }
    WidgetItem::walkFilePaths(walk);
}
