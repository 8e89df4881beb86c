#include "app/programstyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// A light box with a dark edge: the box stands out on the dark greys, the
// edge on the light ones, and the dark mark inside on the box.
const QColor boxFill(240, 240, 240);
const QColor boxEdge(45, 45, 45);
const QColor markInk(25, 25, 25);
const QColor disabledFill(200, 200, 200);
const QColor disabledEdge(120, 120, 120);
const QColor disabledMark(110, 110, 110);

void drawIndicator(const QStyleOption *option, QPainter *painter, bool round)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const int side = std::min(option->rect.width(), option->rect.height());
    QRectF box(0, 0, side - 1, side - 1);
    box.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(QPen(enabled ? boxEdge : disabledEdge, 1));
    QColor fill = enabled ? boxFill : disabledFill;
    if (enabled && (option->state & QStyle::State_Sunken))
        fill = fill.darker(115);
    painter->setBrush(fill);
    if (round)
        painter->drawEllipse(box);
    else
        painter->drawRoundedRect(box, 1.5, 1.5);
    const QColor mark = enabled ? markInk : disabledMark;
    if (round) {
        if (option->state & QStyle::State_On) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            const double dot = box.width() * 0.22;
            painter->drawEllipse(box.center(), dot, dot);
        }
    } else if (option->state & QStyle::State_NoChange) {
        painter->setPen(QPen(mark, 2));
        painter->drawLine(QPointF(box.left() + 3, box.center().y()), QPointF(box.right() - 3, box.center().y()));
    } else if (option->state & QStyle::State_On) {
        painter->setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
        painter->drawPath(tick);
    }
    painter->restore();
}

// A pressed button's face on the program's middle greys, a shade lighter:
// the style darkens it further.
QPalette pressedPalette(QPalette palette)
{
    const QColor face = palette.color(QPalette::Button);
    if (face.lightness() < 160)
        palette.setColor(QPalette::Button, face.lighter(125));
    return palette;
}

// A push button's face hovered or pressed, its caption kept readable: under
// a light caption the face darkens, however the style would shade it; under
// a dark one it is pressed a shade lighter.
QPalette captionedFacePalette(QPalette palette, bool pressed)
{
    if (palette.color(QPalette::ButtonText).lightness() >= 128) {
        palette.setColor(QPalette::Button, palette.color(QPalette::Button).darker(115));
        return palette;
    }
    return pressed ? pressedPalette(palette) : palette;
}

} // namespace

// Dark, as the lists' horizontal bars are drawn, in both directions.
const QLatin1String ProgramStyle::scrollBarLook(
    "QScrollBar { background: rgb(60, 60, 60); }\n"
    "QScrollBar:horizontal { height: 15px; margin: 0px 15px 0px 15px; }\n"
    "QScrollBar:vertical { width: 15px; margin: 15px 0px 15px 0px; }\n"
    "QScrollBar::handle { background: rgb(80, 80, 80); border-radius: 2px; }\n"
    "QScrollBar::handle:horizontal { min-width: 20px; }\n"
    "QScrollBar::handle:vertical { min-height: 20px; }\n"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
    "QScrollBar::add-line, QScrollBar::sub-line { border: 2px solid grey; background: rgb(60, 60, 60); "
    "subcontrol-origin: margin; }\n"
    "QScrollBar::add-line:horizontal { width: 11px; subcontrol-position: right; }\n"
    "QScrollBar::sub-line:horizontal { width: 11px; subcontrol-position: left; }\n"
    "QScrollBar::add-line:vertical { height: 11px; subcontrol-position: bottom; }\n"
    "QScrollBar::sub-line:vertical { height: 11px; subcontrol-position: top; }\n");

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A scroll bar's own sheet wins over the grounds the sheets of the
    // windows around it give everything inside them.
    if (auto *bar = qobject_cast<QScrollBar *>(widget); bar && bar->styleSheet().isEmpty())
        bar->setStyleSheet(scrollBarLook);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawIndicator(option, painter, false);
        return;
    case PE_IndicatorRadioButton:
        drawIndicator(option, painter, true);
        return;
    case PE_PanelButtonTool:
        // Pressed, a tool button on the program's greys darkens only so far
        // that its picture still stands out.
        if (option->state & State_Sunken) {
            QStyleOption lighter(*option);
            lighter.palette = pressedPalette(option->palette);
            QProxyStyle::drawPrimitive(element, &lighter, painter, widget);
            return;
        }
        break;
    case PE_FrameFocusRect:
        // The current row of a list is outlined, not tinted: a tint takes
        // from its text's contrast on the lists' grey.
        if (qobject_cast<const QAbstractItemView *>(widget)) {
            if (option->state & State_KeyboardFocusChange) {
                painter->save();
                painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                painter->restore();
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // Hovered or pressed, a push button on the program's greys shades its
    // face only the way that keeps its caption readable.
    if (element == CE_PushButtonBevel && (option->state & (State_Sunken | State_MouseOver))) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionButton shaded(*button);
            shaded.palette = captionedFacePalette(button->palette, option->state & State_Sunken);
            QProxyStyle::drawControl(element, &shaded, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
