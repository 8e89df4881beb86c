#include "document/popwindow.h"

#include "document/lxdocument.h"
#include "items/filepathwalk.h"
#include "items/itempanel.h"

#include <QFontMetrics>
#include <QGraphicsWidget>
#include <QObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

int PopWindow::nameCounter = 1;

namespace {

// Equal within rounding: the difference is at most 1e-12 of the smaller value.
bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::min(std::abs(a), std::abs(b));
}

} // namespace

PopWindow::PopWindow(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    name = QObject::tr("PopWindow");
    setRect(0, 0, 480, 320);
    setFlag(ItemClipsChildrenToShape, true);
    showFrame = false;
}

PopWindow::PopWindow(const PopWindow &other)
    : WidgetItem(nullptr)
    , panel(other.panel)
    , bgImagePath(other.bgImagePath)
    , bgColor(other.bgColor)
    , anchor(other.anchor)
    , alpha(other.alpha)
    , hideClosedButton(other.hideClosedButton)
{
    name = other.name;
    setRect(other.rect());
    setFlag(ItemClipsChildrenToShape, true);
    showFrame = false;
}

PopWindow::~PopWindow()
{
    if (panel)
        panel->forgetShownItem(this);
    // Children on the stage go with the window as graphics children; the
    // others are owned through the list alone and would be lost otherwise.
    for (WidgetItem *item : std::as_const(items)) {
        if (item && item->parentItem() != this)
            delete item;
    }
    items.clear();
}

int PopWindow::type() const
{
    return Type;
}

WidgetItem::ContextMenu PopWindow::contextMenu() const
{
    return ContextMenu::None;
}

int PopWindow::ownEditState() const
{
    return LxDocument::PopupWindowItems;
}

bool PopWindow::standsOnViewer() const
{
    return false;
}

const QVector<WidgetItem *> *PopWindow::heldItems() const
{
    return &items;
}

QGraphicsItem *PopWindow::createAt(QPointF centre)
{
    WidgetItem *window = clone();
    window->name = nextDefaultName();
    window->setCenter(centre);
    return window;
}

WidgetItem *PopWindow::clone()
{
    return new PopWindow(*this);
}

void PopWindow::setCenter(QPointF centre)
{
    // Callers that change the rectangle through the base class (the
    // panels' shared geometry rule) centre the item next.
    placeCloseButton();
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

void PopWindow::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The fill takes its opacity from `alpha`, painting never writes into
    // the window: showing it never changes the file.
    QColor fill = bgColor;
    fill.setAlpha(alphaOfPercent(alpha));
    const int w = int(rect().width());
    const int h = int(rect().height());
    painter->setBrush(QBrush(fill));
    painter->drawRect(0, 0, w, h);

    painter->setPen(QColor(0, 0, 0));
    const QFont font(QStringLiteral("Arial"), 12, QFont::Normal, false);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    painter->drawText(int((rect().width() - metrics.horizontalAdvance(name)) / 2), metrics.height(), name);
}

void PopWindow::setBackgroundColor(const QColor &colour)
{
    bgColor = colour;
    bgColor.setAlpha(alphaOfPercent(alpha));
}

void PopWindow::setOpacity(int percent)
{
    alpha = percent;
    bgColor.setAlpha(alphaOfPercent(alpha));
}

PopWindow &PopWindow::copyFrom(const PopWindow &other)
{
    if (&other == this)
        return *this;
    name = other.name;
    setRect(other.rect());
    bgImagePath = other.bgImagePath;
    bgColor = other.bgColor;
    alpha = other.alpha;
    anchor = other.anchor;
    hideClosedButton = other.hideClosedButton;
    update();
    return *this;
}

void PopWindow::setRect(const QRectF &rect)
{
    if (rect == this->rect())
        return;
    WidgetItem::setRect(rect);
    placeCloseButton();
}

void PopWindow::placeCloseButton()
{
    if (closeButton)
        closeButton->setX(rect().width() - closeButton->size().width() + 2);
}

QString PopWindow::nextDefaultName()
{
    return QStringLiteral("PopupWindow") + QString::number(nameCounter++);
}

void PopWindow::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!rubberBand) {
        WidgetItem::mouseReleaseEvent(event);
        return;
    }
    // The band starts over the content, half a margin in from the item's
    // origin; a band still there means nothing was resized.
    const QRectF band = rubberBand->rect();
    const QRectF content = rect().translated(margin / 2, margin / 2);
    const bool unchanged = nearlyEqual(band.x(), content.x()) && nearlyEqual(band.y(), content.y())
        && nearlyEqual(band.width(), content.width()) && nearlyEqual(band.height(), content.height());
    WidgetItem::mouseReleaseEvent(event);
    if (!unchanged)
        placeCloseButton();
}

void PopWindow::walkFilePaths(FilePathWalk &walk)
{
    if (!bgImagePath.isEmpty())
        walk.visit(bgImagePath);
    WidgetItem::walkFilePaths(walk);
}
