#include "app/programstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <utility>

// The scroll bars' arrows live among the shell's pictures.
static void initStyleResources()
{
    Q_INIT_RESOURCE(shell);
}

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

// A default button's face is tinted toward the highlight, a shade darker
// than the others' on the program's middle greys: under a dark caption it
// is drawn from a face a shade lighter, so that its caption reads as
// clearly as theirs, whatever strokes the family draws it in.
QPalette defaultFacePalette(QPalette palette)
{
    const QColor face = palette.color(QPalette::Button);
    if (palette.color(QPalette::ButtonText).lightness() < 128 && face.lightness() < 160)
        palette.setColor(QPalette::Button, face.lighter(110));
    return palette;
}

// A mark drawn on the faces of the program's dark controls: light on a dark
// face, dark on a light one.
QColor markOn(const QColor &face, bool enabled)
{
    if (face.lightness() < 128)
        return enabled ? QColor(225, 225, 225) : QColor(150, 150, 150);
    return enabled ? QColor(30, 30, 30) : QColor(100, 100, 100);
}

// The pictures of the minimise, restore and close buttons that a maximised
// project window puts in the menu bar, in the middle of their faces.
void drawWindowButtonMark(QStyle::SubControl control, const QRect &face, const QColor &ink, QPainter *painter)
{
    // Lines two pixels wide on whole pixels, so that they show solid.
    const int side = std::max(6, qRound(std::min(face.width(), face.height()) * 0.45));
    const int step = side / 3;
    QRect whole(0, 0, side, side);
    whole.moveCenter(face.center());
    const QRectF box(whole.left(), whole.top(), side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    switch (control) {
    case QStyle::SC_MdiMinButton:
        painter->drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
        break;
    case QStyle::SC_MdiNormalButton: {
        // Two windows, one behind the other.
        const QRectF front = box.adjusted(0, step, -step, 0);
        painter->drawRect(front);
        painter->drawPolyline(QPolygonF{QPointF(front.left() + step, front.top()),
                                        QPointF(front.left() + step, box.top()), QPointF(box.right(), box.top()),
                                        QPointF(box.right(), front.bottom() - step),
                                        QPointF(front.right(), front.bottom() - step)});
        break;
    }
    default:
        painter->drawLine(box.topLeft(), box.bottomRight());
        painter->drawLine(box.topRight(), box.bottomLeft());
        break;
    }
    painter->restore();
}

} // namespace

// Dark, as the lists' horizontal bars are drawn, in both directions, with a
// handle and arrows light enough to be told from the track.
const QLatin1String ProgramStyle::scrollBarLook(
    "QScrollBar { background: rgb(60, 60, 60); }\n"
    "QScrollBar:horizontal { height: 15px; margin: 0px 15px 0px 15px; }\n"
    "QScrollBar:vertical { width: 15px; margin: 15px 0px 15px 0px; }\n"
    "QScrollBar::handle { background: rgb(150, 150, 150); border-radius: 2px; }\n"
    "QScrollBar::handle:horizontal { min-width: 20px; }\n"
    "QScrollBar::handle:vertical { min-height: 20px; }\n"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
    "QScrollBar::add-line, QScrollBar::sub-line { border: 2px solid grey; background: rgb(60, 60, 60); "
    "subcontrol-origin: margin; }\n"
    "QScrollBar::add-line:horizontal { width: 11px; subcontrol-position: right; }\n"
    "QScrollBar::sub-line:horizontal { width: 11px; subcontrol-position: left; }\n"
    "QScrollBar::add-line:vertical { height: 11px; subcontrol-position: bottom; }\n"
    "QScrollBar::sub-line:vertical { height: 11px; subcontrol-position: top; }\n"
    "QScrollBar::up-arrow { image: url(:/Widget/scroll-up.png); }\n"
    "QScrollBar::down-arrow { image: url(:/Widget/scroll-down.png); }\n"
    "QScrollBar::left-arrow { image: url(:/Widget/scroll-left.png); }\n"
    "QScrollBar::right-arrow { image: url(:/Widget/scroll-right.png); }\n");

// The list a combo box drops down: dark text on the fields' grey, and the
// row about to be chosen (the current one, and the one under the pointer)
// white on dark grey, whatever the sheets of the windows around the combo
// box give the rows and their selection.
const QLatin1String ProgramStyle::dropDownListLook(
    "QAbstractItemView { background-color: rgb(200, 200, 200); color: black; "
    "selection-background-color: rgb(60, 60, 60); selection-color: white; }\n"
    "QAbstractItemView:disabled { color: rgb(90, 90, 90); }\n");

// Dark text on light yellow, as desktops show tool tips: a tip otherwise
// takes the ground the sheets around the widget it names give (the tool
// box's light grey) and its text colour from the desktop.
const QLatin1String ProgramStyle::toolTipLook(
    "QToolTip { color: black; background-color: rgb(255, 255, 220); border: 1px solid rgb(118, 118, 118); }");

namespace {

// The kinds of widget a desktop may give colours of their own, apart from
// the application's.
const char *const desktopPaletteKinds[] = {
    "QToolButton", "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar", "QLabel", "QGroupBox", "QMenu", "QMenuBar", "QTextEdit", "QTextControl",
    "QLineEdit", "QComboBox"};

} // namespace

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    initStyleResources();
}

void ProgramStyle::install()
{
    auto *style = new ProgramStyle;
    QApplication::setStyle(style);
    // Set explicitly, every role of it, the palette is kept whatever the
    // desktop's scheme is or becomes while the program runs: a role left
    // unset would still come from the desktop. It takes the program's
    // touches only from being polished here.
    QPalette palette = style->standardPalette();
    style->polish(palette);
    palette.setResolveMask(~QPalette::ResolveMask(0));
    QApplication::setPalette(palette);
    // Qt gives a kind of widget the desktop's colours for it, once more as
    // the application's palette is first set, and tool tips the desktop's
    // apart from both.
    for (const char *kind : desktopPaletteKinds)
        QApplication::setPalette(palette, kind);
    QToolTip::setPalette(palette);
    // Qt's own file, colour and font dialogs, in this look, in place of the
    // desktop's (a GTK desktop's are GTK's own windows, in its colours):
    // they behave alike on every desktop, fitted to the screen and to the
    // font as the program opens them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // And with Qt's own pictures (a file dialog's arrows and folders), drawn
    // for light greys, in place of those of the desktop's icon theme (GTK's
    // Adwaita draws the file dialog's arrows faint on them): the base theme
    // beneath every desktop's holds none of them, as on a desktop that names
    // no theme.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

QPalette ProgramStyle::standardPalette() const
{
    // The colours Fusion gives where the desktop gives none.
    const QColor face(239, 239, 239);
    const std::pair<QPalette::ColorRole, QColor> shades[] = {
        {QPalette::Window, face},
        {QPalette::WindowText, Qt::black},
        {QPalette::Base, Qt::white},
        {QPalette::AlternateBase, QColor(247, 247, 247)},
        {QPalette::Text, Qt::black},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128)},
        {QPalette::Button, face},
        {QPalette::ButtonText, Qt::black},
        {QPalette::BrightText, Qt::white},
        {QPalette::Light, Qt::white},
        {QPalette::Midlight, QColor(202, 202, 202)},
        {QPalette::Mid, QColor(184, 184, 184)},
        {QPalette::Dark, QColor(159, 159, 159)},
        {QPalette::Shadow, QColor(118, 118, 118)},
        {QPalette::Highlight, QColor(48, 140, 198)},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::Link, Qt::blue},
        {QPalette::LinkVisited, Qt::magenta},
        {QPalette::ToolTipBase, QColor(255, 255, 220)},
        {QPalette::ToolTipText, Qt::black},
    };
    // Disabled, fainter.
    const QColor faded(190, 190, 190);
    const std::pair<QPalette::ColorRole, QColor> disabledShades[] = {
        {QPalette::WindowText, faded},
        {QPalette::Text, faded},
        {QPalette::ButtonText, faded},
        {QPalette::Base, face},
        {QPalette::Dark, faded},
        {QPalette::Shadow, QColor(177, 177, 177)},
        {QPalette::Highlight, QColor(145, 145, 145)},
    };
    QPalette palette(face);
    for (const auto &[role, colour] : shades)
        palette.setColor(role, colour);
    for (const auto &[role, colour] : disabledShades)
        palette.setColor(QPalette::Disabled, role, colour);
    return palette;
}

void ProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A scroll bar's own sheet wins over the grounds the sheets of the
    // windows around it give everything inside them.
    if (auto *bar = qobject_cast<QScrollBar *>(widget); bar && bar->styleSheet().isEmpty())
        bar->setStyleSheet(scrollBarLook);
    // So does a drop-down list's, every combo box's alike.
    if (auto *list = qobject_cast<QAbstractItemView *>(widget); list && list->styleSheet().isEmpty()
        && list->parentWidget() && list->parentWidget()->inherits("QComboBoxPrivateContainer"))
        list->setStyleSheet(dropDownListLook);
    // And a tool tip's, which Qt replaces each time it places the tip.
    if (widget->inherits("QTipLabel") && widget->styleSheet() != toolTipLook)
        widget->setStyleSheet(toolTipLook);
}

void ProgramStyle::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
    // What Qt's own dialogs draw in the application's colours, readable:
    // disabled text 3:1 on their light faces and fields (the Open button
    // before a file is chosen), and white text 4.5:1 on the selection.
    const QColor disabledInk(120, 120, 120);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledInk);
    const QColor selection(35, 100, 150);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, selection);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    // A combo box drops a list down, drawn by the list itself in its own
    // look, not a menu drawn in the look of the combo box and the windows
    // around it.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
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
    case PE_FrameGroupBox: {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Fusion's frame is a faint picture, lost on a light ground (the
        // groups of Qt's own dialogs): a line along it stands out there.
        const QColor ground = option->palette.color(QPalette::Window);
        if (ground.lightness() < 128)
            return;
        // Where Fusion draws it: below the title's line.
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        const int titleLine = box && !box->isCheckable() && box->title().isEmpty()
                                  ? 0
                                  : std::max(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                             option->fontMetrics.height());
        const QRectF frame = QRectF(option->rect.adjusted(0, titleLine + 3, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(ground.darker(150), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(frame, 2, 2);
        painter->restore();
        return;
    }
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
    // face only the way that keeps its caption readable; so does the
    // default button, which the style tints.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
    if (element == CE_PushButtonBevel && button && (isDefault || (option->state & (State_Sunken | State_MouseOver)))) {
        QStyleOptionButton shaded(*button);
        if (isDefault)
            shaded.palette = defaultFacePalette(shaded.palette);
        if (option->state & (State_Sunken | State_MouseOver))
            shaded.palette = captionedFacePalette(shaded.palette, option->state & State_Sunken);
        QProxyStyle::drawControl(element, &shaded, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    // A maximised project window's buttons in the menu bar: the style's
    // faces, with pictures that stand out on them (the style's own are
    // mid-grey, lost on the bar's dark grey).
    if (control == CC_MdiControls) {
        for (const SubControl button : {SC_MdiMinButton, SC_MdiNormalButton, SC_MdiCloseButton}) {
            if (!(option->subControls & button))
                continue;
            QStyleOptionButton face;
            face.QStyleOption::operator=(*option);
            face.state &= ~State_MouseOver;
            if ((option->activeSubControls & button) && (option->state & State_Sunken))
                face.state = (face.state | State_Sunken) & ~State_Raised;
            else
                face.state = (face.state | State_Raised) & ~State_Sunken;
            face.rect = proxy()->subControlRect(CC_MdiControls, option, button, widget);
            proxy()->drawPrimitive(PE_PanelButtonCommand, &face, painter, widget);
            drawWindowButtonMark(button, face.rect,
                                 markOn(face.palette.color(QPalette::Button), face.state & State_Enabled), painter);
        }
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                   const QWidget *widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    // A group box's title as wide as its text is drawn: Fusion gives it the
    // sum of its letters' rounded advances, which at some sizes falls a
    // pixel short, and the title is cut to its room.
    if (control == CC_GroupBox && subControl == SC_GroupBoxLabel) {
        if (const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option); box && !box->text.isEmpty()) {
            const int whole = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
            if (whole > rect.width()) {
                const Qt::Alignment across = QStyle::visualAlignment(box->direction, box->textAlignment);
                if (across & Qt::AlignRight)
                    rect.setLeft(rect.right() + 1 - whole);
                else if (across & Qt::AlignHCenter)
                    rect.adjust(-(whole - rect.width()) / 2, 0, (whole - rect.width() + 1) / 2, 0);
                else
                    rect.setWidth(whole);
            }
        }
    }
    return rect;
}
