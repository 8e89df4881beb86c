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
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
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
// The factor fitToFont grows a window by, kept for what it grows later.
constexpr char windowGrowth[] = "skyloomWindowGrowth";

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

// Grows a control's place, size and size limits by the factors, across and
// down, edge by edge, so that controls that met still meet; a window keeps
// its place. A control showing a picture that would repeat only moves.
void grow(QWidget *widget, const QSizeF &factor)
{
    const auto across = [&factor](int length) { return int(std::lround(length * factor.width())); };
    const auto down = [&factor](int length) { return int(std::lround(length * factor.height())); };
    const auto limit = [](int length, int grown) {
        return length <= 0 || length >= QWIDGETSIZE_MAX ? length : std::min(grown, QWIDGETSIZE_MAX);
    };
    const QRect place = widget->geometry();
    const bool placedByLayout = widget->parentWidget() && widget->parentWidget()->layout()
                                && inLayout(widget->parentWidget()->layout(), widget);
    const bool placedByHand = !widget->isWindow() && !placedByLayout && !isPartOfQtWidget(widget);
    if (tilesItsPicture(widget)) {
        if (placedByHand)
            widget->move(across(place.x()), down(place.y()));
        return;
    }
    const QSize least = widget->minimumSize();
    const QSize most = widget->maximumSize();
    widget->setMinimumSize(limit(least.width(), across(least.width())), limit(least.height(), down(least.height())));
    widget->setMaximumSize(limit(most.width(), across(most.width())), limit(most.height(), down(most.height())));
    if (widget->isWindow()) {
        widget->resize(across(place.width()), down(place.height()));
    } else if (placedByHand) {
        const QPoint topLeft(across(place.left()), down(place.top()));
        const QPoint bottomRight(across(place.right() + 1) - 1, down(place.bottom() + 1) - 1);
        widget->setGeometry(QRect(topLeft, bottomRight));
    }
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
    const double scale = fontScale(form->font());
    if (scale <= 1.0)
        return;
    QSizeF factor(scale, scale);
    if (form->isWindow()) {
        // A window grows only as far as its screen shows it whole, title
        // bar included, across and down each on its own: a wider line of
        // text needs the room across, which a short screen still has; the
        // controls added later grow as those before.
        const QVariant kept = form->property(windowGrowth);
        if (kept.isValid()) {
            factor = kept.toSizeF();
        } else if (const QScreen *screen = form->screen(); screen && !form->size().isEmpty()) {
            const QSize room = screen->availableGeometry().size() - QSize(0, UiServices::titleBarRoom);
            factor = QSizeF(std::max(1.0, std::min(scale, double(room.width()) / form->width())),
                            std::max(1.0, std::min(scale, double(room.height()) / form->height())));
        }
        form->setProperty(windowGrowth, factor);
        if (factor.width() <= 1.0 && factor.height() <= 1.0)
            return;
    }
    QList<QWidget *> controls = form->findChildren<QWidget *>();
    controls.prepend(form);
    for (QWidget *control : std::as_const(controls)) {
        // Dialogs the form keeps are windows of their own; the parts of
        // Qt's widgets stand where their widget puts them.
        if (control->window() != form->window() || (control != form && control->isWindow())
            || control->property(grownForFont).toBool() || (control != form && isPartOfQtWidget(control)))
            continue;
        grow(control, factor);
        control->setProperty(grownForFont, true);
    }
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
