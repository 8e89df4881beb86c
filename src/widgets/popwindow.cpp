/*
 * Paints a pop-up window as a translucent rectangle with its name near the top, and makes copies
 * of it. createAt goes through clone and then gives the copy its own name and place; the copy
 * constructor and copyFrom take over the look but not the widgets held. The opacity comes from
 * alpha, which painting writes into bgColor.
 */
#include "widgets/popwindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

int PopWindow::nameCounter = 1;

PopWindow::PopWindow(QGraphicsItem *parent)
    : WidgetItem(parent)
    , bgColor(255, 255, 255, 80)
{
    name = QCoreApplication::translate("QObject", "PopWindow");
    setRect(0, 0, 480, 320);
    setFlag(ItemClipsChildrenToShape, true);
    showFrame = false;
}

PopWindow::PopWindow(const PopWindow &other)
    : WidgetItem(nullptr)
    , bgImagePath(other.bgImagePath)
    , bgColor(other.bgColor)
    , anchor(other.anchor)
    , alpha(other.alpha)
    , hideClosedButton(other.hideClosedButton)
{
    name = other.name;
    setRect(other.rect());
    showFrame = false;
}

PopWindow::~PopWindow()
{
    // Widgets that are graphics children go with the window; the others
    // (a window read from a file and never shown) would be lost otherwise.
    for (WidgetItem *item : std::as_const(items)) {
        if (item && item->parentItem() != this)
            delete item;
    }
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

void PopWindow::setCenter(QPointF c)
{
    center = c;
    // A 480 x 320 window centred on (500, 400) gets the position (260, 240).
    setPos(c - QPointF(rect().width() / 2, rect().height() / 2));
}

void PopWindow::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Replaces whatever alpha the colour carried. The fraction is cut off: 30 percent of 255 is
    // 76.5 and gives 76.
    bgColor.setAlpha(int(alpha / 100.0 * 255));
    painter->setBrush(bgColor);
    painter->drawRect(0, 0, int(rect().width()), int(rect().height()));

    const QFont font(QStringLiteral("Arial"), 12, QFont::Normal, false);
    const QFontMetrics metrics(font);
    painter->setPen(Qt::black);
    painter->setFont(font);
    // A name 100 wide in a window 480 wide starts at 190; one wider than the window gets a
    // negative x.
    const int x = int((rect().width() - metrics.horizontalAdvance(name)) / 2);
    // The y given here is the text's baseline, so one line height down keeps the name below the
    // top edge.
    painter->drawText(x, metrics.height(), name);
}

PopWindow &PopWindow::copyFrom(const PopWindow &other)
{
    name = other.name;
    setRect(other.rect());
    bgImagePath = other.bgImagePath;
    bgColor = other.bgColor;
    alpha = other.alpha;
    anchor = other.anchor;
    hideClosedButton = other.hideClosedButton;
    return *this;
}

QString PopWindow::nextDefaultName()
{
    return QStringLiteral("PopupWindow") + QString::number(nameCounter++);
}
