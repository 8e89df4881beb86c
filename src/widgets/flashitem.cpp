/*
 * Stands in for a Flash movie on the stage: an icon stretched over the item is drawn as an editor
 * mark, and nothing is drawn as content. The movie's path and background colour are only carried
 * along, copied by clone and, for the path, offered to file walks. The item tells its panel when
 * it is moved or deleted.
 */
#include "widgets/flashitem.h"

#include "document/sharedpictures.h"
#include "items/filepathwalk.h"
#include "items/stageresources.h"
#include "widgets/flashprowidget.h"

#include <QCursor>
#include <QObject>
#include <QPainter>

int FlashItem::nameCounter = 1;

namespace {

QPixmap moviePlaceholder()
{
    initStageResources();
    return SharedPictures::load(QStringLiteral(":/Widget/swffile.png"));
}

} // namespace

FlashItem::FlashItem(QGraphicsItem *parent)
    : WidgetItem(parent)
    , pixmap(moviePlaceholder())
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 80, 80);
    name = QObject::tr("Flash");
    anchoredToImage = true;
}

FlashItem::FlashItem(const FlashItem &other)
    : WidgetItem(other)
    , pixmap(moviePlaceholder())
    , filePath(other.filePath)
    , bgColor(other.bgColor)
    , panel(other.panel)
    , anchor(other.anchor)
{
    setCursor(Qt::PointingHandCursor);
    anchoredToImage = other.anchoredToImage;
}

FlashItem::~FlashItem()
{
    if (panel)
        panel->forgetItem(this);
}

int FlashItem::type() const
{
    return Type;
}

QGraphicsItem *FlashItem::createAt(QPointF centre)
{
    // The counter is shared by all Flash items and starts at 1, so the first call names its item
    // Flash1 and the next Flash2.
    return cloneAt(centre, QStringLiteral("Flash") + QString::number(nameCounter++));
}

WidgetItem *FlashItem::clone()
{
    return new FlashItem(*this);
}

void FlashItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    // Binding again brings the position fields up to date.
    if (panel)
        panel->setItems({this});
}

void FlashItem::paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The movie plays only in the published tour: the stage has nothing of
    // it to show.
}

void FlashItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (pixmap.isNull())
        return;
    painter->drawPixmap(QRectF(0, 0, rect().width(), rect().height()), pixmap,
                        QRectF(0, 0, pixmap.width(), pixmap.height()));
}

void FlashItem::walkFilePaths(FilePathWalk &walk)
{
    if (!filePath.isEmpty())
        walk.visit(filePath);
    WidgetItem::walkFilePaths(walk);
}
