#include "panels/panelform.h"

#include "document/uiservices.h"
#include "document/imageimport.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "panels/propertyresources.h"
#include "panels/qdirpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLayout>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSizeF>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QWizard>

#include <algorithm>
#include <cmath>

namespace PanelForm {

namespace {

// The size in pixels of the text the forms were laid out for: 9 points at
// 96 dots per inch.
constexpr double laidOutTextPixels = 12.0;

// Marks a control that fitToFont has grown.
constexpr char grownForFont[] = "grownForFont";
// Marks a group box whose title's room is kept.
constexpr char titleRoomKept[] = "skyloomTitleRoomKept";
// Marks a form that keepFormWhole holds.
constexpr char keptWhole[] = "skyloomKeptWhole";

bool inLayout(const QLayout *layout, const QWidget *widget)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        if (item->widget() == widget || (item->layout() && inLayout(item->layout(), widget)))
            return true;
    }
    return false;
}

// A part of a Qt widget that places its parts itself: a scroll area's
// viewport and bars, a combo box's or spin box's field, a tab widget's bar
// and pages, a dock's title and content. What a scroll area shows is the
// form's own.
bool isPartOfQtWidget(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        area && area->viewport() == parent) {
        const auto *scroll = qobject_cast<const QScrollArea *>(area);
        return !scroll || scroll->widget() != widget;
    }
    return qobject_cast<const QAbstractScrollArea *>(parent) || qobject_cast<const QComboBox *>(parent)
        || qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QLineEdit *>(parent)
        || qobject_cast<const QTabWidget *>(parent) || qobject_cast<const QTabBar *>(parent)
        || qobject_cast<const QSplitter *>(parent) || qobject_cast<const QDockWidget *>(parent)
        || qobject_cast<const QMainWindow *>(parent) || qobject_cast<const QWizard *>(parent);
}

// A picture that a style sheet paints as the widget's background repeats
// over any room it is given.
bool tilesItsPicture(const QWidget *widget)
{
    const QString sheet = widget->styleSheet();
    return sheet.contains(QLatin1String("background-image")) && !sheet.contains(QLatin1String("no-repeat"));
}

// The gap kept between a caption and the field it moves over.
constexpr int captionGap = 2;
// The narrowest a field may become for its caption's sake.
constexpr int narrowestField = 40;

bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QFilePickerCtrl *>(widget);
}

// The shown sibling that would stand in the rect, the leftmost first; unless
// asked for, a sibling lying wholly left of the widget does not count.
QWidget *siblingIn(const QWidget *widget, const QRect &rect, bool leftOfItToo = false)
{
    QWidget *found = nullptr;
    for (QObject *object : widget->parentWidget()->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling == widget || sibling->isHidden() || sibling->isWindow()
            || (!leftOfItToo && sibling->geometry().right() < widget->x()) || !sibling->geometry().intersects(rect))
            continue;
        if (!found || sibling->x() < found->x())
            found = sibling;
    }
    return found;
}

// Makes room of shift pixels on the widget's left: a field gives up some of
// its width; anything else moves right, pushing what stands beside it in
// turn. False, with nothing changed, when the room runs out at the parent's
// right edge.
bool pushRight(QWidget *widget, int shift)
{
    if (isField(widget) && widget->width() - shift >= narrowestField) {
        widget->setGeometry(widget->geometry().adjusted(shift, 0, 0, 0));
        return true;
    }
    const QRect moved = widget->geometry().translated(shift, 0);
    if (moved.right() >= widget->parentWidget()->width())
        return false;
    QWidget *next = siblingIn(widget, moved.adjusted(0, 0, captionGap, 0));
    if (next && next->x() > widget->x() && !pushRight(next, moved.right() + captionGap + 1 - next->x()))
        return false;
    widget->setGeometry(moved);
    return true;
}

// Where the caption draws its text: from its left edge, or around its
// middle when it centres it.
QRect textRect(const QWidget *caption, int needed)
{
    QRect text = caption->geometry();
    text.setWidth(needed);
    const auto *label = qobject_cast<const QLabel *>(caption);
    if (label && (label->alignment() & Qt::AlignHCenter))
        text.moveLeft(caption->x() + (caption->width() - needed) / 2);
    return text;
}

// The part of the parent a caption may take: a group's, inside its frame's
// lines with the gap a caption keeps from them.
QRect roomInside(const QWidget *parent)
{
    const auto *box = qobject_cast<const QGroupBox *>(parent);
    if (!box)
        return parent->rect();
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const int edge = 1 + captionGap;
    return QRect(frame.left() + edge, 0, frame.width() - 2 * edge, parent->height());
}

void giveRoom(QWidget *caption, int needed = -1)
{
    QWidget *parent = caption->parentWidget();
    // A layout places its widgets itself.
    if (!parent || (parent->layout() && parent->layout()->indexOf(caption) >= 0))
        return;
    caption->ensurePolished();
    if (needed < 0)
        needed = caption->sizeHint().width();
    const QRect text = textRect(caption, needed);
    // A control standing over the text, or touching it, cuts it as well.
    QWidget *next = siblingIn(caption, text.adjusted(0, 0, captionGap, 0));
    if (next && next->x() <= caption->x())
        return;
    if (needed <= caption->width() && !next)
        return;
    const QRect inner = roomInside(parent);
    QRect wanted = caption->geometry();
    wanted.setWidth(std::max(needed, caption->width()));
    if (!next) {
        if (wanted.right() <= inner.right()) {
            caption->setGeometry(wanted);
            return;
        }
    } else if (pushRight(next, text.right() + captionGap + 1 - next->x())) {
        caption->setGeometry(wanted);
        return;
    }
    // Else it moves left into the free room there, as far as a group's frame
    // or the control on its left allows, and what it still lacks is made on
    // its right.
    const int lacking = wanted.right() - (next ? next->x() - captionGap - 1 : inner.right());
    if (lacking <= 0)
        return;
    int leftmost = inner.left();
    const QRect band(0, caption->y(), parent->width(), caption->height());
    for (QObject *object : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (sibling && sibling != caption && !sibling->isHidden() && !sibling->isWindow()
            && sibling->geometry().intersects(band) && sibling->geometry().right() < caption->x())
            leftmost = std::max(leftmost, sibling->geometry().right() + captionGap + 1);
    }
    const int left = std::clamp(caption->x() - leftmost, 0, lacking);
    const int still = lacking - left;
    if (still > 0 && !(next && pushRight(next, still)))
        return;
    caption->setGeometry(wanted.translated(-left, 0));
}

// A combo box too narrow for its longest entry grows into free room on its
// right, else on its left, up to what the entry needs.
void giveChoicesRoom(QComboBox *combo)
{
    QWidget *parent = combo->parentWidget();
    if (!parent || combo->isEditable() || (parent->layout() && parent->layout()->indexOf(combo) >= 0))
        return;
    combo->ensurePolished();
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int index = 0; index < combo->count(); ++index) {
        const int icon = combo->itemIcon(index).isNull() ? 0 : combo->iconSize().width() + 4;
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, combo->itemText(index)).width() + icon);
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int extra = widest - field.width();
    if (extra <= 0)
        return;
    // Inside a group's frame, clear of its neighbours: first to the right,
    // then what is still missing to the left.
    const QRect band(0, combo->y(), parent->width(), combo->height());
    int right = parent->width() - (qobject_cast<QGroupBox *>(parent) ? 3 : 1);
    int left = 0;
    for (QObject *object : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling == combo || sibling->isHidden() || sibling->isWindow()
            || !sibling->geometry().intersects(band))
            continue;
        if (sibling->x() > combo->geometry().right())
            right = std::min(right, sibling->x() - captionGap - 1);
        else if (sibling->geometry().right() < combo->x())
            left = std::max(left, sibling->geometry().right() + captionGap + 1);
    }
    const int toRight = std::clamp(right - combo->geometry().right(), 0, extra);
    const int toLeft = std::clamp(combo->x() - left, 0, extra - toRight);
    combo->setGeometry(combo->geometry().adjusted(-toLeft, 0, toRight, 0));
}

// A group box whose style gives its title less room than the text needs
// asks for that room in its style sheet; the controls its layout places
// stand below the title's ink, which a larger font takes further down than
// the sheet's margin above the frame, laid out for 9 points.
void fitTitleRoom(QGroupBox *box)
{
    if (box->title().isEmpty())
        return;
    box->ensurePolished();
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QFontMetrics metrics(box->font());
    if (QLayout *layout = box->layout()) {
        const int baseline = title.top() + (title.height() - metrics.height()) / 2 + metrics.ascent();
        const int inkBottom = baseline + metrics.tightBoundingRect(box->title()).bottom();
        const QMargins margins = layout->contentsMargins();
        const int below = inkBottom + 1 - box->contentsRect().top();
        if (below > margins.top())
            layout->setContentsMargins(margins.left(), below, margins.right(), margins.bottom());
    }
    const int needed = metrics.size(Qt::TextShowMnemonic, box->title()).width();
    if (needed <= title.width() || box->objectName().isEmpty())
        return;
    const QString self = QStringLiteral("QGroupBox#") + box->objectName();
    QString sheet = box->styleSheet().trimmed();
    if (!sheet.isEmpty() && !sheet.contains(QLatin1Char('{')))
        sheet = QStringLiteral("%1 { %2 }").arg(self, sheet);
    sheet += QStringLiteral("\n%1::title { min-width: %2px; }").arg(self).arg(needed);
    box->setStyleSheet(sheet);
}

// Fits a group box's title again whenever its look changes. A box built
// before it stands in its window (an action dialog made before its panel
// is in the property dock) takes the style sheets around it later, and a
// sheet that places the title itself gives it the sum of its letters'
// rounded advances, which may cut its last pixel.
class TitleRoomKeeper : public QObject
{
public:
    explicit TitleRoomKeeper(QGroupBox *box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Its own sheet, given room, changes its look once more.
        if (watched == m_box && event->type() == QEvent::StyleChange && !m_fitting) {
            m_fitting = true;
            fitTitleRoom(m_box);
            m_fitting = false;
        }
        return false;
    }

private:
    QGroupBox *m_box;
    bool m_fitting = false;
};

void giveTitleRoom(QGroupBox *box)
{
    fitTitleRoom(box);
    if (!box->property(titleRoomKept).toBool()) {
        box->setProperty(titleRoomKept, true);
        new TitleRoomKeeper(box);
    }
}

// An input that a caption beside it names: anything isField counts, and the
// folder picker and the number slider too.
bool isCaptioned(const QWidget *widget)
{
    return isField(widget) || qobject_cast<const QDirPickerCtrl *>(widget) || qobject_cast<const SliderCtrl *>(widget);
}

// The field sharing the caption's row: a shown sibling beside it (not above
// or below it, not over it) whose middle lies within the caption's height,
// the nearest one first.
QWidget *rowField(const QLabel *caption)
{
    QWidget *found = nullptr;
    int nearest = 0;
    const QRect place = caption->geometry();
    for (QObject *object : caption->parentWidget()->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling->isHidden() || sibling->isWindow() || !isCaptioned(sibling))
            continue;
        const QRect field = sibling->geometry();
        const int middle = field.top() + field.height() / 2;
        if (middle < place.top() || middle > place.bottom())
            continue;
        int gap = 0;
        if (field.left() > place.right())
            gap = field.left() - place.right();
        else if (field.right() < place.left())
            gap = place.left() - field.right();
        else
            continue;
        if (!found || gap < nearest) {
            found = sibling;
            nearest = gap;
        }
    }
    return found;
}

// A one-line caption beside a field moves up or down so that its text
// stands on the middle of the field's row: the forms place captions and
// fields of one row at the same top although they differ in height.
void centreOnRow(QLabel *caption)
{
    QWidget *parent = caption->parentWidget();
    if (!parent || caption->wordWrap() || caption->text().isEmpty() || caption->text().contains(QLatin1Char('\n'))
        || (parent->layout() && parent->layout()->indexOf(caption) >= 0))
        return;
    const QWidget *field = rowField(caption);
    if (!field)
        return;
    const QRect contents = caption->contentsRect();
    // Where the text's line stands inside the caption, by its alignment.
    const int line = caption->fontMetrics().height();
    int textTop = contents.top() + (contents.height() - line) / 2;
    if (caption->alignment() & Qt::AlignTop)
        textTop = contents.top();
    else if (caption->alignment() & Qt::AlignBottom)
        textTop = contents.bottom() + 1 - line;
    const int wantedTextTop = field->y() + (field->height() - line) / 2;
    caption->move(caption->x(), wantedTextTop - textTop);
}

// Holds a form's least height at the height its shown controls reach,
// anew whenever one of them moves, grows, shows or hides, or one is added.
class WholeFormKeeper : public QObject
{
public:
    explicit WholeFormKeeper(QScrollArea *panel)
        : QObject(panel->widget())
        , m_panel(panel)
        , m_form(panel->widget())
        , m_ownLeast(m_form->minimumHeight())
    {
        m_form->installEventFilter(this);
        for (QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->installEventFilter(this);
        hold();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if (watched == m_form) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (event->type() == QEvent::ChildRemoved) {
                    child->removeEventFilter(this);
                    hold();
                } else if (child->isWidgetType()) {
                    child->installEventFilter(this);
                }
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != m_form)
                hold();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void hold()
    {
        const QRect controls = m_form->childrenRect();
        const int reached = controls.isEmpty() ? 0 : controls.bottom() + 1 + std::max(0, controls.left());
        const int least = std::max(m_ownLeast, reached);
        if (m_form->minimumHeight() == least)
            return;
        m_form->setMinimumHeight(least);
        // A form that may be shorter now is fitted to the view again.
        QCoreApplication::postEvent(m_panel, new QEvent(QEvent::LayoutRequest));
    }

    QScrollArea *m_panel;
    QWidget *m_form;
    // The least height the form was given: a form taller than its controls
    // keeps it.
    int m_ownLeast;
};

// --- Growing a form for its font ---

// The height of a line of the text the forms were laid out for: 9 points at
// 96 dots per inch in the families they were drawn in (DejaVu Sans,
// Liberation Sans).
constexpr double laidOutLinePixels = 14.0;
// The least share of its laid-out height that room between rows keeps, and
// a control that shows neither text nor a picture of its own (a list, a
// text editor, a viewer, a line across the form), where a window cannot
// grow as far as its rows want: the rows' text comes first.
constexpr double leastFreeShare = 0.5;
// Marks a widget whose controls fitToFont has placed, with the factors it
// grew them by across and down, for the controls added later.
constexpr char contentGrowth[] = "skyloomContentGrowth";

// How much taller a line of the font is than the line the forms were laid
// out for, never below 1. A family whose line is taller at the same size
// (Noto Sans against DejaVu Sans) needs taller rows as much as a larger size.
double lineScale(const QFont &font)
{
    return std::max(1.0, QFontMetrics(font).height() / laidOutLinePixels);
}

bool placedByHand(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && !widget->isWindow() && !(parent->layout() && inLayout(parent->layout(), widget))
           && !isPartOfQtWidget(widget);
}

// The controls placed by hand on the widget, hidden ones too.
QList<QWidget *> handPlaced(const QWidget *widget)
{
    QList<QWidget *> controls;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (placedByHand(child))
            controls.append(child);
    }
    return controls;
}

// How far down the widget's controls reach, hidden ones too.
int contentBottom(const QWidget *widget)
{
    int bottom = 0;
    for (const QWidget *control : handPlaced(widget))
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    return bottom;
}

// A control that shows lines of text: a caption (or one that will get its
// text), a button with a text, a field, a list's chosen entry, a picker's
// path, a row of buttons.
bool showsText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty() || (label->pixmap().isNull() && !label->movie());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().isEmpty();
    return isCaptioned(widget) || qobject_cast<const QDialogButtonBox *>(widget);
}

// A control that shows a picture at its own size: one its style sheet puts
// behind it, or a caption's picture.
bool showsPicture(const QWidget *widget)
{
    const QString sheet = widget->styleSheet();
    if (sheet.contains(QLatin1String("background-image")) || sheet.contains(QLatin1String("border-image")))
        return true;
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && !label->pixmap().isNull();
}

// What a control asks of the height it grows to: the least that shows it
// whole and the height it grows to where there is room, as a scaled desktop
// would grow it. Room that may give way to the rows of text is free.
struct Need
{
    double least = 0;
    double wanted = 0;
    bool free = false;
};

// The lines of text of a control of that height grow to the font's, and
// the room the form gave around them stays.
Need textNeed(const QWidget *control, int height, double down)
{
    const double line = control->fontMetrics().height();
    const double laidOutLine = line / down;
    const double lines = std::max(1.0, std::floor(height / laidOutLine));
    const double least = height + lines * (line - laidOutLine);
    return {least, std::max(height * down, least), false};
}

// A stretch of a container's height before it grows, from top to bottom
// (exclusive): a row that controls stand in, or free room. grown is the
// height it grows to.
struct Band
{
    int top = 0;
    int bottom = 0;
    Need need;
    double grown = 0;
};

// The room a tab widget's pages lose to its tab bar and frame, at the font.
int tabBarRoom(const QTabWidget *tabs)
{
    return tabs->tabBar()->sizeHint().height() + 4;
}

// The height of a tab widget's pages, before and after it grows.
int tabPageHeight(const QTabWidget *tabs, int tabsHeight, double down, bool grown)
{
    const int room = grown ? tabBarRoom(tabs) : int(std::lround(tabBarRoom(tabs) / down));
    return std::max(0, tabsHeight - room);
}

QList<Band> bandsOf(const QWidget *container, int height, double down);

double sumOf(const QList<Band> &bands, double Need::*part)
{
    double sum = 0;
    for (const Band &band : bands)
        sum += band.need.*part;
    return sum;
}

Need needOf(const QWidget *control, double down)
{
    const int height = control->height();
    if (tilesItsPicture(control))
        return {double(height), double(height), false};
    if (const auto *tabs = qobject_cast<const QTabWidget *>(control)) {
        // The tab bar's row, and the page that needs most below it.
        double least = 0;
        for (int index = 0; index < tabs->count(); ++index) {
            const QWidget *page = tabs->widget(index);
            const int pageHeight = std::max(contentBottom(page), tabPageHeight(tabs, height, down, false));
            least = std::max(least, sumOf(bandsOf(page, pageHeight, down), &Need::least));
        }
        least += tabBarRoom(tabs);
        return {least, std::max(height * down, least), false};
    }
    if (control->layout()) {
        // Its layout tells what its parts need at the font.
        const double least = std::max(height, control->minimumSizeHint().height());
        return {least, std::max(height * down, least), false};
    }
    if (!isCaptioned(control) && !handPlaced(control).isEmpty()) {
        const QList<Band> bands = bandsOf(control, height, down);
        if (std::any_of(bands.cbegin(), bands.cend(), [](const Band &band) { return !band.need.free; })) {
            // A picture behind them keeps its size.
            const double least = std::max(sumOf(bands, &Need::least), showsPicture(control) ? height : 0.0);
            return {least, std::max(sumOf(bands, &Need::wanted), least), false};
        }
    }
    if (showsText(control))
        return textNeed(control, height, down);
    if (showsPicture(control)
        || (height <= 3 * laidOutLinePixels && !qobject_cast<const QAbstractScrollArea *>(control)))
        return {double(height), height * down, false};
    return {height * leastFreeShare, height * down, true};
}

// The rows and the free room a container's height falls into: a row where
// shown controls that ask for their room stand, as tall as the most needing
// of those that share it asks for, and a group's title as a row of its own.
QList<Band> bandsOf(const QWidget *container, int height, double down)
{
    struct Span
    {
        int top;
        int bottom;
        double least;    // per pixel
        double wanted;   // per pixel
    };
    QList<Span> spans;
    int start = 0;
    int end = height;
    int firstTop = height;
    for (const QWidget *control : handPlaced(container)) {
        const QRect place = control->geometry();
        if (control->isHidden() || place.height() <= 0)
            continue;
        start = std::min(start, place.top());
        end = std::max(end, place.bottom() + 1);
        firstTop = std::min(firstTop, place.top());
        const Need need = needOf(control, down);
        if (!need.free)
            spans.append({place.top(), place.bottom() + 1, need.least / place.height(), need.wanted / place.height()});
    }
    const auto *box = qobject_cast<const QGroupBox *>(container);
    if (box && !box->title().isEmpty() && firstTop > 0 && firstTop < height) {
        const Need title = textNeed(box, firstTop, down);
        spans.append({0, firstTop, title.least / firstTop, title.wanted / firstTop});
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.top < b.top; });
    QList<Band> bands;
    const auto addFree = [&bands, down](int top, int bottom) {
        if (bottom > top)
            bands.append({top, bottom, {(bottom - top) * leastFreeShare, (bottom - top) * down, true}});
    };
    int at = start;
    for (qsizetype index = 0; index < spans.size();) {
        Span row = spans.at(index++);
        while (index < spans.size() && spans.at(index).top < row.bottom) {
            const Span &next = spans.at(index++);
            row.bottom = std::max(row.bottom, next.bottom);
            row.least = std::max(row.least, next.least);
            row.wanted = std::max(row.wanted, next.wanted);
        }
        addFree(at, row.top);
        const int length = row.bottom - row.top;
        bands.append({row.top, row.bottom, {length * row.least, length * row.wanted, false}});
        at = row.bottom;
    }
    addFree(at, end);
    return bands;
}

// How tall each band grows for the container to grow to the target height:
// the rows as tall as they want while the free room gives way, down to its
// least share; then the rows as well, down to what their text needs; short
// of that, every band alike.
void solve(QList<Band> &bands, double target)
{
    double rowsLeast = 0;
    double rowsWanted = 0;
    double freeLeast = 0;
    double freeLength = 0;
    for (const Band &band : std::as_const(bands)) {
        if (band.need.free) {
            freeLeast += band.need.least;
            freeLength += band.bottom - band.top;
        } else {
            rowsLeast += band.need.least;
            rowsWanted += band.need.wanted;
        }
    }
    if (target - rowsWanted >= freeLeast && (freeLength > 0 || rowsWanted <= 0)) {
        for (Band &band : bands) {
            band.grown = band.need.free ? (target - rowsWanted) * (band.bottom - band.top) / freeLength
                                        : band.need.wanted;
        }
    } else if (target >= rowsLeast + freeLeast) {
        const double share = rowsWanted > rowsLeast ? (target - freeLeast - rowsLeast) / (rowsWanted - rowsLeast) : 1;
        for (Band &band : bands) {
            band.grown = band.need.free ? band.need.least
                                        : band.need.least + share * (band.need.wanted - band.need.least);
        }
    } else {
        const double all = rowsLeast + freeLeast;
        for (Band &band : bands)
            band.grown = all > 0 ? band.need.least * target / all : 0;
    }
}

// Where a height on the container before it grew falls after.
double grownAt(const QList<Band> &bands, double y)
{
    if (bands.isEmpty())
        return y;
    double at = bands.first().top;
    for (const Band &band : bands) {
        const int length = band.bottom - band.top;
        if (y <= band.bottom || &band == &bands.last())
            return at + (y - band.top) * (length > 0 ? band.grown / length : 1.0);
        at += band.grown;
    }
    return y;
}

// Grows a control's size limits by the factors; a picture that repeats keeps
// them.
void growLimits(QWidget *widget, const QSizeF &factor)
{
    if (tilesItsPicture(widget))
        return;
    const auto grown = [](int length, double by) {
        return length <= 0 || length >= QWIDGETSIZE_MAX ? length
                                                        : std::min(int(std::lround(length * by)), QWIDGETSIZE_MAX);
    };
    const QSize least = widget->minimumSize();
    const QSize most = widget->maximumSize();
    widget->setMinimumSize(grown(least.width(), factor.width()), grown(least.height(), factor.height()));
    widget->setMaximumSize(grown(most.width(), factor.width()), grown(most.height(), factor.height()));
}

void growContent(QWidget *container, int oldHeight, int newHeight, double across, double down);

// Grows what lies inside a widget of the form (its own place and limits
// already set), which grew from oldHeight to newHeight: the controls placed
// by hand on it by their rows, and in turn what they hold. Dialogs it keeps
// are windows of their own; the parts of Qt's widgets stand where their
// widget puts them, but what the form placed on them grows.
void growInside(QWidget *widget, int oldHeight, int newHeight, double across, double down)
{
    growContent(widget, oldHeight, newHeight, across, down);
    // Once placed, a widget's controls keep the factors they grew by.
    const QSizeF placed = widget->property(contentGrowth).toSizeF();
    across = placed.width();
    const double ratio = oldHeight == newHeight ? placed.height() : double(newHeight) / std::max(oldHeight, 1);
    const auto *pagesOf = qobject_cast<const QTabWidget *>(widget->parentWidget());
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || placedByHand(child))
            continue;
        // Placed by a layout, or a part: its limits grow, and what the form
        // placed on it grows as its holder did.
        if (!isPartOfQtWidget(child) && !child->property(grownForFont).toBool()) {
            growLimits(child, QSizeF(across, ratio));
            child->setProperty(grownForFont, true);
        }
        if (qobject_cast<const QTabWidget *>(widget) && qobject_cast<QStackedWidget *>(child)) {
            // A tab widget's pages lie on its stack, below its tab bar.
            growInside(child, oldHeight, newHeight, across, down);
        } else if (pagesOf && qobject_cast<const QStackedWidget *>(widget) && pagesOf->indexOf(child) >= 0) {
            growInside(child, std::max(contentBottom(child), tabPageHeight(pagesOf, oldHeight, down, false)),
                       tabPageHeight(pagesOf, newHeight, down, true), across, down);
        } else if (const int bottom = contentBottom(child); bottom > 0) {
            growInside(child, bottom, int(std::lround(bottom * ratio)), across, down);
        } else {
            // Nothing of the form on it: what lies further in grows as its
            // holder did.
            growInside(child, oldHeight, newHeight, across, down);
        }
    }
}

// Places the controls placed by hand in a container that grew from
// oldHeight to newHeight: down by its rows (bandsOf, solve), across by the
// factor, edge by edge, so that controls that met still meet. A control
// added after the container was placed grows as those before it did.
void growContent(QWidget *container, int oldHeight, int newHeight, double across, double down)
{
    const QList<QWidget *> controls = handPlaced(container);
    const QVariant placed = container->property(contentGrowth);
    QList<Band> bands;
    if (placed.isValid()) {
        across = placed.toSizeF().width();
        bands.append({0, 1, {}, placed.toSizeF().height()});
    } else {
        container->setProperty(contentGrowth, QSizeF(across, oldHeight > 0 ? double(newHeight) / oldHeight : down));
        if (controls.isEmpty())
            return;
        bands = bandsOf(container, oldHeight, down);
        solve(bands, newHeight);
    }
    const auto acrossAt = [across](int x) { return int(std::lround(x * across)); };
    const auto downAt = [&bands](int y) { return int(std::lround(grownAt(bands, y))); };
    for (QWidget *control : controls) {
        const QRect place = control->geometry();
        if (control->property(grownForFont).toBool()) {
            growInside(control, place.height(), place.height(), across, down);
            continue;
        }
        control->setProperty(grownForFont, true);
        if (tilesItsPicture(control)) {
            control->move(acrossAt(place.x()), downAt(place.y()));
            continue;
        }
        const QRect grown(QPoint(acrossAt(place.left()), downAt(place.top())),
                          QPoint(acrossAt(place.right() + 1) - 1, downAt(place.bottom() + 1) - 1));
        growLimits(control, QSizeF(across, place.height() > 0 ? double(grown.height()) / place.height() : down));
        control->setGeometry(grown);
        growInside(control, place.height(), grown.height(), across, down);
    }
}

} // namespace

QLabel *label(QWidget *parent, const char *objectName, const QRect &geometry, const QString &text)
{
    auto *caption = place<QLabel>(parent, objectName, geometry);
    caption->setText(text);
    return caption;
}

QWidget *startForm(QScrollArea *panel, const char *objectName, int height)
{
    panel->setObjectName(QLatin1String(objectName));
    panel->setWindowTitle(QCoreApplication::translate(objectName, "Form"));
    panel->resize(263, height);
    panel->setMinimumWidth(263);
    // White captions: under a style sheet the captions' palettes are not read.
    panel->setStyleSheet(QStringLiteral("* { background-color: rgba(110, 110, 110, 255); }\n"
                                        "QLabel, QGroupBox, QCheckBox, QRadioButton { color: white; }\n")
                         + QLatin1String(greyedFieldText));
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setWidgetResizable(true);
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setGeometry(0, 0, 261, height - 2);
    QPalette palette = central->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    central->setPalette(palette);
    return central;
}

GeometryFields placeGeometryFields(QWidget *box)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("PanelForm", source); };
    GeometryFields fields;
    label(box, "pWidthLabel", {10, 40, 20, 20}, text("W:"));
    fields.width = place<QLineEdit>(box, "pWidthLineEdit", {40, 41, 40, 20});
    label(box, "pXLabel", {90, 40, 16, 20}, text("X"))->setAlignment(Qt::AlignCenter);
    fields.x = place<QLineEdit>(box, "pXLineEdit", {110, 41, 40, 20});
    label(box, "pHeightLabel", {10, 70, 20, 20}, text("H:"));
    fields.height = place<QLineEdit>(box, "pHeightLineEdit", {40, 70, 40, 20});
    label(box, "pYLabel", {90, 70, 16, 20}, text("Y"))->setAlignment(Qt::AlignCenter);
    fields.y = place<QLineEdit>(box, "pYLineEdit", {110, 70, 40, 20});
    return fields;
}

void giveHintIcon(QPushButton *button)
{
    initPropertyResources();
    button->setIcon(QIcon(QStringLiteral(":/Widget/hint1.png")));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QCoreApplication::translate("PanelForm", "Edit the hint"));
}

QString importPickedPicture(QFilePickerCtrl *picker, const QString &projectFolder, const QString &oldPath,
                            QWidget *dialogParent)
{
    QString picked = picker->filePath();
    if (!picked.isEmpty() && QDir::isRelativePath(picked) && !projectFolder.isEmpty())
        picked = QDir(projectFolder).filePath(picked);
    const QSignalBlocker blocker(picker);
    // Looked at before anything opens it: a pipe would be waited on for ever.
    const PictureFile picture(picked);
    if (picture.problem() == PictureFile::Missing) {
        picker->setFilePath(oldPath);
        return QString();
    }
    QString problem = picture.message();
    if (problem.isEmpty() && (!picture.size().isValid() || !ImageImport::decodes(picked))) {
        problem = QCoreApplication::translate("PanelForm", "The picture cannot be read:\n%1")
                      .arg(QDir::toNativeSeparators(picked));
    }
    if (!problem.isEmpty()) {
        UiServices::instance().warning(dialogParent, QCoreApplication::translate("PanelForm", "Warning"), problem);
        picker->setFilePath(oldPath);
        return QString();
    }
    if (projectFolder.isEmpty()) {
        picker->setFilePath(oldPath);
        return QString();
    }
    const ProjectFolder project(projectFolder);
    QString error;
    const QString imported = project.importImageFile(picked, &error);
    picker->setFilePath(imported.isEmpty() ? oldPath : imported);
    if (imported.isEmpty())
        project.tellNotImported(dialogParent, {picked}, error);
    return imported;
}

double fontScale(const QFont &font)
{
    return std::max(1.0, QFontInfo(font).pixelSize() / laidOutTextPixels);
}

int fontScaled(int length, const QFont &font)
{
    return int(std::lround(length * fontScale(font)));
}

void fitToFont(QWidget *form)
{
    const double across = fontScale(form->font());
    const double down = lineScale(form->font());
    if (across <= 1.0 && down <= 1.0)
        return;
    const QSize before = form->size();
    if (form->property(grownForFont).toBool()) {
        // Grown before: what was added since grows as the rest did.
        growInside(form, before.height(), before.height(), across, down);
        return;
    }
    form->setProperty(grownForFont, true);
    // As tall as its rows want to grow.
    const QList<Band> bands = bandsOf(form, before.height(), down);
    double height = before.isEmpty() ? before.height() * down : sumOf(bands, &Need::wanted);
    QSizeF factor(across, down);
    if (form->isWindow()) {
        // A window grows only as far as its screen shows it whole, title bar
        // included, across and down each on its own: a wider line of text
        // needs the room across, which a short screen still has; down, its
        // rows of text take the room first.
        if (const QScreen *screen = form->screen(); screen && !before.isEmpty()) {
            const QSize room = screen->availableGeometry().size() - QSize(0, UiServices::titleBarRoom);
            factor.setWidth(std::max(1.0, std::min(across, double(room.width()) / before.width())));
            height = std::min(height, double(room.height()));
        }
        height = std::max(height, double(before.height()));
    }
    factor.setHeight(before.height() > 0 ? std::max(1.0, height / before.height()) : down);
    const int grownHeight = int(std::lround(height));
    growLimits(form, factor);
    if (form->isWindow()) {
        form->resize(int(std::lround(before.width() * factor.width())), grownHeight);
    } else if (placedByHand(form)) {
        const QRect place = form->geometry();
        form->setGeometry(int(std::lround(place.x() * factor.width())), int(std::lround(place.y() * factor.height())),
                          int(std::lround(place.width() * factor.width())), grownHeight);
    }
    growInside(form, before.height(), grownHeight, factor.width(), down);
}

void giveCaptionsRoom(QWidget *panel)
{
    fitToFont(panel);
    // Fields that stood in one column before stand in one column after.
    QHash<QPair<QWidget *, int>, QList<QWidget *>> columns;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        if (isField(widget) && widget->parentWidget() && !widget->isWindow())
            columns[{widget->parentWidget(), widget->x()}].append(widget);
    }
    QList<QWidget *> captions;
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && !label->wordWrap())
            captions.append(label);
    }
    for (QCheckBox *box : panel->findChildren<QCheckBox *>())
        captions.append(box);
    for (QRadioButton *button : panel->findChildren<QRadioButton *>())
        captions.append(button);
    for (QWidget *caption : std::as_const(captions)) {
        // Dialogs the panel keeps are windows of their own.
        if (caption->window() == panel->window() && !caption->isWindow())
            giveRoom(caption);
    }
    // A button too narrow for its text widens as far as its text needs (its
    // style's least width aside, which the forms do not keep to).
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->window() != panel->window() || button->isWindow() || button->text().isEmpty())
            continue;
        button->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The text's whole width, as the button draws it: the sum of its
        // rounded advances may fall a pixel short of it.
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()
            + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (text > contents.width())
            giveRoom(button, button->width() + text - contents.width());
    }
    for (const QList<QWidget *> &column : std::as_const(columns)) {
        int left = 0;
        for (QWidget *field : column)
            left = std::max(left, field->x());
        for (QWidget *field : column) {
            const QRect aligned = field->geometry().adjusted(left - field->x(), 0, 0, 0);
            if (aligned.width() >= narrowestField)
                field->setGeometry(aligned);
        }
    }
    for (QComboBox *combo : panel->findChildren<QComboBox *>()) {
        if (combo->window() == panel->window() && !combo->isWindow())
            giveChoicesRoom(combo);
    }
    for (QGroupBox *box : panel->findChildren<QGroupBox *>()) {
        if (box->window() == panel->window() && !box->isWindow())
            giveTitleRoom(box);
    }
    for (QLabel *caption : panel->findChildren<QLabel *>()) {
        if (caption->window() == panel->window() && !caption->isWindow())
            centreOnRow(caption);
    }
}

void keepFormWhole(QScrollArea *panel)
{
    QWidget *form = panel->widget();
    if (!form || form->layout() || form->property(keptWhole).toBool())
        return;
    form->setProperty(keptWhole, true);
    new WholeFormKeeper(panel);
}

void centreRow(QWidget *control, int rowHeight)
{
    QLayout *layout = control->layout();
    if (!layout)
        return;
    const int spare = std::max(0, control->height() - rowHeight);
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), spare / 2, margins.right(), spare - spare / 2);
}

} // namespace PanelForm
