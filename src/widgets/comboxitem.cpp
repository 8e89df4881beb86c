/*
 * Draws a drop-down box in the editor and renders the images of its parts: the list in its normal,
 * hover and pressed colours, and the drop button. The three list images share listImage and differ
 * only in fill, while the arrow's shape and colour are shared by the editor drawing and the button
 * image. The sizes come from the item's rectangle, so a list row is as tall as the closed box.
 */
#include "widgets/comboxitem.h"

#include "widgets/comboxprowidget.h"

#include <QObject>
#include <QPainter>
#include <QPolygon>
#include <QTextOption>

int ComboxItem::nameCounter = 1;

namespace {

const QColor arrowColor(200, 200, 200);

} // namespace

ComboxItem::ComboxItem(QGraphicsItem *parent)
    : WidgetItem(parent)
    , bgColor(110, 110, 110, 255)
    , borderColor(110, 110, 110, 255)
    , scrollButtonColor(80, 80, 80, 255)
    , selectedItemBgColor(200, 200, 200, 255)
    , fontColor(255, 255, 255, 255)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 120, 20);
    name = QObject::tr("Combox");
    verticalResize = false;
    showFrame = false;
}

// The base part is built afresh rather than copied, so the rectangle, name, cursor and flags are
// set by hand. A further base field that copies should keep has to be added here.
ComboxItem::ComboxItem(const ComboxItem &other)
    : WidgetItem(nullptr)
    , panel(other.panel)
    , anchor(other.anchor)
    , bgColor(other.bgColor)
    , borderColor(other.borderColor)
    , scrollButtonColor(other.scrollButtonColor)
    , selectedItemBgColor(other.selectedItemBgColor)
    , font(other.font)
    , fontColor(other.fontColor)
    , dataStyle(other.dataStyle)
    , entries(other.entries)
{
    setCursor(Qt::PointingHandCursor);
    setRect(other.rect());
    name = other.name;
    verticalResize = false;
    showFrame = false;
}

ComboxItem::~ComboxItem()
{
    if (panel)
        panel->forgetItem(this);
}

int ComboxItem::type() const
{
    return Type;
}

QGraphicsItem *ComboxItem::createAt(QPointF centre)
{
    return cloneAt(centre, QStringLiteral("Combox") + QString::number(nameCounter++));
}

WidgetItem *ComboxItem::clone()
{
    return new ComboxItem(*this);
}

// The default 120 x 20 box centred on (100, 50) is placed at (40, 40).
void ComboxItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (panel)
        panel->setItems({this});
}

QString ComboxItem::shownText() const
{
    return entries.isEmpty() ? name : entries.first();
}

// A downward triangle 10 wide, starting 5 right of left and centred on the height. At height 20
// the top corners lie at y = int(4.5) = 4 and the tip at int(15.5) = 15.
QPolygon ComboxItem::arrow(int left) const
{
    const double h = rect().height();
    QPolygon points;
    points << QPoint(left + 5, int(0.5 * h - 5.5)) << QPoint(left + 10, int(0.5 * h + 5.5))
           << QPoint(left + 15, int(0.5 * h - 5.5));
    return points;
}

void ComboxItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double w = rect().width();
    const double h = rect().height();
    const int buttonLeft = int(w - buttonWidth);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(borderColor);
    painter->setBrush(QBrush(bgColor, Qt::SolidPattern));
    painter->drawRect(0, 0, buttonLeft, int(h));
    painter->restore();

    // The restore above ended antialiasing, so the button and arrow are drawn with the painter's
    // own hints.
    painter->save();
    painter->setPen(scrollButtonColor);
    painter->setBrush(QBrush(scrollButtonColor, Qt::SolidPattern));
    painter->drawRect(buttonLeft, 0, buttonWidth, int(h));
    painter->restore();

    painter->save();
    painter->setPen(arrowColor);
    painter->setBrush(QBrush(arrowColor, Qt::SolidPattern));
    // This offset is a number of its own: at width 120 the tip lies at x = 110, and changing
    // buttonWidth does not move it.
    painter->drawPolygon(arrow(int(w - 20)));
    painter->restore();

    if (!entries.isEmpty())
        paintShownText(painter);
}

void ComboxItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The name stands in for the entries the published tour lists.
    if (entries.isEmpty())
        paintShownText(painter);
}

void ComboxItem::paintShownText(QPainter *painter) const
{
    painter->save();
    painter->setPen(fontColor);
    painter->setFont(font);
    painter->drawText(QRectF(0, 0, rect().width(), rect().height()), shownText(), QTextOption());
    painter->restore();
}

// Stacks one row per text: three texts on a 120 x 20 box give a 120 x 60 image, with the third
// starting at y = 40. No texts means height 0 and so a null image, returned before a painter is
// opened on it.
QImage ComboxItem::listImage(const QStringList &texts, const QColor &fill) const
{
    const int rowHeight = int(rect().height());
    const int width = int(rect().width());
    const int count = int(texts.size());
    QImage image(width, count * rowHeight, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(fill);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(fontColor);
    for (int i = 0; i < count; ++i)
        painter.drawText(QRectF(0, i * rowHeight, width, count * rowHeight), texts.at(i), QTextOption());
    return image;
}

QImage ComboxItem::normalListImage(const QStringList &texts) const
{
    return listImage(texts, bgColor);
}

// Going through rgb() drops the colour's alpha, so this fill is opaque, whereas the normal list
// keeps the alpha of bgColor.
QImage ComboxItem::pressListImage(const QStringList &texts) const
{
    return listImage(texts, QColor(selectedItemBgColor.rgb()));
}

QColor ComboxItem::hoverColor() const
{
    // Lifts dark channels most and cannot pass 255: 0 becomes 66, 110 becomes 147 and 255 stays
    // 255. The result is opaque.
    const auto lighter = [](int channel) { return int(channel * 0.7411764705882353 + 66); };
    return QColor(lighter(bgColor.red()), lighter(bgColor.green()), lighter(bgColor.blue()));
}

QImage ComboxItem::overListImage(const QStringList &texts) const
{
    return listImage(texts, hoverColor());
}

QImage ComboxItem::dropButtonImage() const
{
    QImage image(buttonWidth, int(rect().height()), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(QColor(scrollButtonColor.rgb()));
    QPainter painter(&image);
    painter.setPen(arrowColor);
    painter.setBrush(QBrush(arrowColor, Qt::SolidPattern));
    // The image has its own origin, so the arrow starts from 0 and not from the box's right edge.
    painter.drawPolygon(arrow(0));
    return image;
}
