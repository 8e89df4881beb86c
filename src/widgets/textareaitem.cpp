/*
 * Draws a box of plain text and measures that text. textSize is the base: scrollBarsNeeded
 * compares it with the box, paintContent places bars and text by that answer, and textImage makes
 * a picture of that size. The item and the panel showing it are tied both ways: setCenter makes
 * the panel show the item again, and the destructor takes the item out of the panel.
 */
#include "widgets/textareaitem.h"

#include "widgets/textareaprowidget.h"

#include <QFontMetrics>
#include <QObject>
#include <QPainter>

#include <algorithm>

int TextAreaItem::nameCounter = 1;

TextAreaItem::TextAreaItem(QGraphicsItem *parent)
    : WidgetItem(parent)
    , bgColor(213, 223, 233, 255)
    , bdColor(0, 153, 255, 255)
    // Black: white text would hardly show on the pale blue ground.
    , fontColor(0, 0, 0, 255)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 200, 400);
    name = QObject::tr("TextArea");
    showFrame = false;
    scrollBarColor = QColor(213, 223, 233, 255);
}

// The copy points to the same panel as its source, so moving the copy binds that panel to the
// copy.
TextAreaItem::TextAreaItem(const TextAreaItem &other)
    : WidgetItem(other)
    , bgColor(other.bgColor)
    , bdColor(other.bdColor)
    , bgAlpha(other.bgAlpha)
    , bdAlpha(other.bdAlpha)
    , text(other.text)
    , anchor(other.anchor)
    , panel(other.panel)
    , font(other.font)
    , fontColor(other.fontColor)
    , alignStyle(other.alignStyle)
{
    setCursor(Qt::PointingHandCursor);
    scrollBarColor = other.scrollBarColor;
    scrollBarAlpha = other.scrollBarAlpha;
    showFrame = false;
}

TextAreaItem::~TextAreaItem()
{
    // The panel lists its items by plain pointer, so the item has to take itself out before it is
    // gone. panel is a QPointer and reads null when the panel was destroyed first.
    if (panel)
        panel->forgetItem(this);
    releaseScrollBarImages();
}

int TextAreaItem::type() const
{
    return Type;
}

QGraphicsItem *TextAreaItem::createAt(QPointF centre)
{
    auto *copy = static_cast<TextAreaItem *>(clone());
    copy->setCenter(centre);
    copy->name = QStringLiteral("TextArea") + QString::number(nameCounter++);
    copy->setScrollBarColor(copy->scrollBarColor);
    return copy;
}

WidgetItem *TextAreaItem::clone()
{
    return new TextAreaItem(*this);
}

void TextAreaItem::setCenter(QPointF centre)
{
    center = centre;
    // The position is the top left corner: a 200 by 400 box centred on (300, 300) goes to (200,
    // 100).
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

QSize TextAreaItem::textSize() const
{
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // A newline at the end counts as one more, empty line, so a text of one word and a newline is
    // two lines high.
    return QSize(width, int(lines.size()) * metrics.lineSpacing());
}

// Each direction is tested against the whole box, without the room the other bar takes, so one bar
// does not bring on the other.
Qt::Orientations TextAreaItem::scrollBarsNeeded() const
{
    const QSize needed = textSize();
    Qt::Orientations bars;
    if (needed.width() >= rect().width())
        bars |= Qt::Horizontal;
    if (needed.height() >= rect().height())
        bars |= Qt::Vertical;
    return bars;
}

Qt::Alignment TextAreaItem::horizontalAlignment() const
{
    if (alignStyle == 2)
        return Qt::AlignHCenter;
    if (alignStyle == 3)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QImage TextAreaItem::textImage() const
{
    const QSize size = textSize();
    // A size with one zero side is empty, so a text of nothing but newlines gives a null image
    // too, although it has a height.
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(fontColor);
    // The flags name no vertical alignment, so Qt starts the text at the top.
    painter.drawText(QRect(QPoint(0, 0), size), int(horizontalAlignment()), text);
    return image;
}

int TextAreaItem::clampedPercent(int percent)
{
    return std::clamp(percent, 0, 100);
}

int TextAreaItem::alphaFromPercent(int percent)
{
    // Whole-number division drops the fraction: 99 gives 25245 / 100 = 252, while 100 gives the
    // full 255.
    return clampedPercent(percent) * 255 / 100;
}

void TextAreaItem::setBgAlpha(int percent)
{
    // The percentage is stored beside the alpha because it cannot be had back from it: 50 becomes
    // alpha 127, and 127 * 100 / 255 would give 49.
    bgAlpha = clampedPercent(percent);
    bgColor.setAlpha(alphaFromPercent(percent));
    update();
}

void TextAreaItem::setBdAlpha(int percent)
{
    bdAlpha = clampedPercent(percent);
    bdColor.setAlpha(alphaFromPercent(percent));
    update();
}

void TextAreaItem::setScrollBarAlpha(int percent)
{
    scrollBarAlpha = clampedPercent(percent);
    scrollBarColor.setAlpha(alphaFromPercent(percent));
    update();
}

void TextAreaItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const int w = int(rect().width());
    const int h = int(rect().height());

    painter->save();
    painter->setPen(bdColor);
    painter->setBrush(QBrush(bgColor, Qt::SolidPattern));
    painter->drawRect(0, 0, w, h);
    painter->restore();

    painter->save();
    const Qt::Orientations bars = scrollBarsNeeded();
    const bool horizontal = bars.testFlag(Qt::Horizontal);
    const bool vertical = bars.testFlag(Qt::Vertical);
    if (horizontal)
        paintHScrollBar(painter, vertical);
    if (vertical)
        paintVScrollBar(painter, horizontal);
    painter->restore();

    painter->save();
    painter->setPen(fontColor);
    painter->setFont(font);
    // With a vertical bar a box 200 wide leaves 183 for the text, and centred or right-aligned
    // lines are placed within that width. Text beyond the rectangle is clipped.
    const int textWidth = vertical ? int(rect().width() - scrollBarThickness) : w;
    const int textHeight = horizontal ? int(rect().height() - scrollBarThickness) : h;
    painter->drawText(QRect(0, 0, textWidth, textHeight), int(horizontalAlignment()), text);
    painter->restore();
}
