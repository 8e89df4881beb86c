/*
 * Builds the property panel for pop-up windows and carries values both ways between its controls
 * and the first bound window. setItems picks the windows out of the items given, stores them and
 * fills the controls; a changed control runs a slot that fetches the first window through
 * editedWindow and writes the control's value into it. With no window bound the slots do nothing.
 * The list holds plain pointers, so a window has to leave it through forgetWindow before its
 * memory is gone.
 */
#include "widgets/popupwndprowidget.h"

#include "document/popwindow.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/panelfields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGraphicsWidget>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const char fieldStyle[] = "background-color: rgb(200, 200, 200);";
const char groupStyle[] = "background-color: rgba(110, 110, 110, 150);";

// White text, light grey when disabled, on translucent grey.
QPalette labelPalette(const QPalette &base, bool spin)
{
    QPalette palette = base;
    const QColor grey(110, 110, 110, 150);
    // Setting a colour without naming a group would give all three the same one; the loop lets the
    // disabled text differ.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = group == QPalette::Disabled ? QColor(118, 116, 108) : QColor(255, 255, 255);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, grey);
        palette.setColor(group, QPalette::Window, grey);
        // A spin box draws its number with the Text role, so it needs the label's text colour
        // there as well as in WindowText.
        if (spin) {
            palette.setColor(group, QPalette::Text, text);
            // A brush without a pattern paints nothing, so the black given with it does not show.
            palette.setBrush(group, QPalette::Base, QBrush(Qt::black, Qt::NoBrush));
        } else {
            palette.setColor(group, QPalette::Base, grey);
        }
    }
    return palette;
}

} // namespace

PopupWndProWidget::PopupWndProWidget(QWidget *parent)
    : ItemPanel(parent)
{
    // Comes first, because the validators and connections below need the controls it creates.
    setupUi();
    // A line edit holding a value its validator does not accept reports no finished edit: with 5
    // in the width field, editingFinished is not emitted and the window keeps its width. The panel
    // is the validators' parent, since setValidator does not take ownership.
    pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    pYLineEdit->setValidator(new QIntValidator(0, 1000, this));

    // Made once: filling the controls for another window goes through them
    // and writes the values just shown back into it, which changes nothing.
    for (QLineEdit *edit : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        connect(edit, &QLineEdit::editingFinished, this, &PopupWndProWidget::editingFinished);
    connect(m_BackGroundColorValue, &QColorPickerCtrl::colorChanged, this, &PopupWndProWidget::bgColorChanged);
    // The signal carries the new number, but the slot takes no argument and reads the spin box
    // itself.
    connect(m_AlphaValue, &QSpinBox::valueChanged, this, &PopupWndProWidget::AlphaChanged);
    connect(widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &PopupWndProWidget::Anchor);
    connect(m_displayControl, &QCheckBox::stateChanged, this, &PopupWndProWidget::ClosedButtonStatusChanged);
}

PopupWndProWidget::~PopupWndProWidget()
{
    // Closing takes the focus off a field, which would report a finished
    // edit to a panel that is half gone.
    for (QLineEdit *edit : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        edit->disconnect(this);
}

void PopupWndProWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PopupWndProWidget"));
    resize(263, 417);
    setMinimumSize(226, 0);
    // The * selector reaches every widget in the panel; the style sheets set further down on
    // single widgets take precedence over it there.
    setStyleSheet(QStringLiteral("* { background-color: rgba(110, 110, 110 , 255); }\n")
                  + QLatin1String(PanelForm::greyedFieldText));
    // The scroll area now fits the contents widget to its viewport, so the geometry given to that
    // widget below is only a starting size.
    setWidgetResizable(true);

    // Both palettes start from the panel's own, so the roles labelPalette does not set keep the
    // panel's colours.
    const QPalette labels = labelPalette(palette(), false);
    const QPalette spins = labelPalette(palette(), true);
    // Positions are relative to the parent box, and no layout moves them afterwards. The object
    // names repeat the member names, so findChild can look a control up by the same name.
    auto makeEdit = [](QWidget *parent, const char *name, const QRect &geometry) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(geometry);
        edit->setStyleSheet(QLatin1String(fieldStyle));
        return edit;
    };
    auto makeLabel = [&labels](QWidget *parent, const char *name, const QRect &geometry, bool centred) {
        auto *label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        label->setPalette(labels);
        if (centred)
            label->setAlignment(Qt::AlignCenter);
        return label;
    };

    // Made without a parent: setWidget at the end hands it to the scroll area, which then owns it
    // together with the boxes and controls inside.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 261, 415);
    groupBox = new QGroupBox(scrollAreaWidgetContents);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 5, 241, 131);
    groupBox->setStyleSheet(QLatin1String(groupStyle));
    pNameLineEdit = makeEdit(groupBox, "pNameLineEdit", QRect(40, 10, 181, 24));
    // Read-only rather than disabled, so the name can still be selected and copied.
    pNameLineEdit->setReadOnly(true);
    pXLineEdit = makeEdit(groupBox, "pXLineEdit", QRect(110, 60, 40, 20));
    pHeightLineEdit = makeEdit(groupBox, "pHeightLineEdit", QRect(40, 90, 40, 20));
    pNameLabel = makeLabel(groupBox, "pNameLabel", QRect(10, 10, 31, 20), false);
    pYLabel = makeLabel(groupBox, "pYLabel", QRect(90, 90, 16, 20), true);
    pYLineEdit = makeEdit(groupBox, "pYLineEdit", QRect(110, 90, 40, 20));
    pWidthLineEdit = makeEdit(groupBox, "pWidthLineEdit", QRect(40, 60, 40, 20));
    pHeightLabel = makeLabel(groupBox, "pHeightLabel", QRect(20, 90, 21, 20), true);
    pXLabel = makeLabel(groupBox, "pXLabel", QRect(90, 60, 16, 20), true);
    pWidthLabel = makeLabel(groupBox, "pWidthLabel", QRect(20, 60, 21, 20), true);
    groupBox_4 = new QGroupBox(groupBox);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    groupBox_4->setGeometry(160, 50, 64, 64);
    groupBox_4->setPalette(labels);
    widget = new SquaredCtrl(groupBox_4);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(16, 20, 32, 32);

    groupBox_2 = new QGroupBox(scrollAreaWidgetContents);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox_2->setGeometry(10, 150, 241, 81);
    groupBox_2->setPalette(labels);
    groupBox_2->setStyleSheet(QLatin1String(groupStyle));
    m_AlphaValue = new QSpinBox(groupBox_2);
    m_AlphaValue->setObjectName(QStringLiteral("m_AlphaValue"));
    m_AlphaValue->setGeometry(190, 20, 42, 20);
    m_AlphaValue->setPalette(spins);
    // The minimum stays at the spin box's default of 0, which holds the opacity to 0..100 percent.
    m_AlphaValue->setMaximum(100);
    // Nothing is connected yet, so this starting value reaches no window.
    m_AlphaValue->setValue(100);
    m_BackGroundColorLabel = makeLabel(groupBox_2, "m_BackGroundColorLabel", QRect(10, 20, 101, 20), false);
    m_AlphaLabel = makeLabel(groupBox_2, "m_AlphaLabel", QRect(140, 20, 51, 20), false);
    m_BackGroundColorValue = new QColorPickerCtrl(groupBox_2);
    m_BackGroundColorValue->setObjectName(QStringLiteral("m_BackGroundColorValue"));
    m_BackGroundColorValue->setGeometry(100, 20, 24, 24);
    m_BackGroundColorValue->setStyleSheet(QStringLiteral("background-color: rgba(230, 230, 230, 230);"));
    m_BackGroundColorValue->setIconSize(QSize(20, 20));
    m_displayControl = new QCheckBox(groupBox_2);
    m_displayControl->setObjectName(QStringLiteral("m_displayControl"));
    m_displayControl->setGeometry(10, 50, 141, 20);
    m_displayControl->setPalette(labels);

    setWidget(scrollAreaWidgetContents);
    retranslateUi();
}

void PopupWndProWidget::retranslateUi()
{
    setWindowTitle(tr("ScrollArea"));
    groupBox->setTitle(QString());
    pNameLabel->setText(tr("Name"));
    pYLabel->setText(tr("Y"));
    pHeightLabel->setText(tr("H"));
    pXLabel->setText(tr("X"));
    pWidthLabel->setText(tr("W"));
    groupBox_4->setTitle(tr("Anchor"));
    groupBox_2->setTitle(tr("Color"));
    m_BackGroundColorLabel->setText(tr("Backgroud Color"));
    m_AlphaLabel->setText(tr("Opacity"));
    m_BackGroundColorValue->setText(QString());
    m_displayControl->setText(tr("Hiden Closed Button"));
}

void PopupWndProWidget::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    // Qt sends this event when a translator is installed or removed. Texts already set through
    // tr() do not follow by themselves and have to be set again.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void PopupWndProWidget::setItems(QList<QGraphicsItem *> items)
{
    const QList<PopWindow *> windows = PanelForm::itemsOfKind<PopWindow>(items);
    // Items without a pop-up window among them leave the earlier binding and the values on show as
    // they were.
    if (windows.isEmpty())
        return;
    // Stored before any control is filled, because the slots look up the first window in this
    // list. With the old list still in place, the fills would write the new window's values into
    // the window shown before.
    m_windows = windows;
    PopWindow *shown = m_windows.first();
    // Only the first window gets the link back to the panel, as it is the only one edited here.
    shown->panel = this;

    pNameLineEdit->setText(shown->name);
    PanelFields::showGeometry(*shown, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
    // The fills below reach the slots and write the same values back.
    const QColor colour = shown->bgColor;
    // The values are read out before the first control changes, since filling a control can run a
    // slot that writes to this same window.
    const int alpha = shown->alpha;
    const int anchor = shown->anchor;
    const bool hidden = shown->hideClosedButton;
    m_BackGroundColorValue->setColor(colour);
    // The spin box emits valueChanged only when its number differs: going from a window at 30
    // percent to another at 30 percent does not run AlphaChanged.
    m_AlphaValue->setValue(alpha);
    widget->clickButton(anchor);
    m_displayControl->setChecked(hidden);
    // X and Y can be read but not typed in once a window is bound; editingFinished still hands
    // both fields to applyGeometry.
    pYLineEdit->setEnabled(false);
    pXLineEdit->setEnabled(false);
}

void PopupWndProWidget::forgetWindow(PopWindow *window)
{
    // The panel edits only the first window; the others go with it, so that
    // none of them can take its place after being deleted unnoticed.
    if (!m_windows.isEmpty() && m_windows.first() == window)
        m_windows.clear();
    else
        m_windows.removeAll(window);
}

void PopupWndProWidget::forgetShownItem(WidgetItem *item)
{
    // The cast is unchecked, so the item must be a PopWindow. forgetWindow only compares the
    // pointer and never follows it, so the call also works for a window already being destroyed.
    forgetWindow(static_cast<PopWindow *>(item));
}

void PopupWndProWidget::editingFinished()
{
    PopWindow *shown = editedWindow();
    if (!shown)
        return;
    // The four fields are handed over together, whichever of them was finished.
    PanelFields::applyGeometry(*shown, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
}

void PopupWndProWidget::bgColorChanged()
{
    if (PopWindow *shown = editedWindow())
        shown->setBackgroundColor(m_BackGroundColorValue->color());
}

void PopupWndProWidget::AlphaChanged()
{
    if (PopWindow *shown = editedWindow()) {
        shown->setOpacity(m_AlphaValue->value());
        shown->update();
    }
}

void PopupWndProWidget::Anchor(int id)
{
    if (PopWindow *shown = editedWindow())
        shown->anchor = id;
}

void PopupWndProWidget::ClosedButtonStatusChanged()
{
    PopWindow *shown = editedWindow();
    if (!shown)
        return;
    shown->hideClosedButton = m_displayControl->isChecked();
    // The button can be null; the choice is then stored in the window all the same. Checked means
    // hidden, so the visibility is the opposite of the flag.
    if (shown->closeButton)
        shown->closeButton->setVisible(!shown->hideClosedButton);
}
