/*
 * Builds a form of seven check boxes, an anchor picker and two greyed size fields, and ties it to
 * at most one bar at a time. The link runs both ways: the panel holds the bar, and the bar's panel
 * pointer leads back here, so both ends must be undone when either goes away. setItem fills the
 * form with signals blocked. After that a toggled check box passes through showChanged into the
 * bar, and the size fields are worked out again from the bar's buttons.
 */
#include "widgets/lxfullscreengroup.h"

#include "items/widgetitem.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/squaredctrl.h"
#include "widgets/fullscreenbarbuttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

struct BoxForm
{
    const char *objectName;
    // Only marked for translation here; the constructor's tr looks it up. The trailing blanks in
    // two of the texts are part of the lookup key.
    const char *text;
    QRect geometry;
    // The index into boxes and into the bar's own buttons. The row number cannot stand in for it:
    // this table has zoom in before zoom out, while the slots run the other way.
    int slot;
};

// In the order the form lists them.
const BoxForm boxForms[] = {
    {"pLeftSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "Left"), {10, 20, 51, 23}, LxFullScreenBar::Left},
    {"pRightSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "Right "), {90, 20, 51, 24}, LxFullScreenBar::Right},
    {"pUpSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "Up "), {170, 20, 41, 24}, LxFullScreenBar::Up},
    {"pDownSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "Down"), {10, 50, 51, 24}, LxFullScreenBar::Down},
    {"pZoomInSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "ZoomIn"), {170, 50, 61, 24},
     LxFullScreenBar::ZoomIn},
    {"pZoomOutSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "ZoomOut"), {90, 50, 61, 24},
     LxFullScreenBar::ZoomOut},
    {"pExitOrEnterFullSceneCheckBox", QT_TRANSLATE_NOOP("LxFullScreenGroup", "Exit/Enter Full Screen"),
     {10, 80, 151, 24}, LxFullScreenBar::FullScreen},
};

} // namespace

LxFullScreenGroup::LxFullScreenGroup(QWidget *parent)
    : QScrollArea(parent)
{
    using PanelForm::label;
    using PanelForm::place;
    initPropertyResources();
    QWidget *form = PanelForm::startForm(this, "LxFullScreenGroup", 447);
    form->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    setWindowTitle(tr("ScrollArea"));

    // One check box a button, in three rows: left, right, up; down, zoom
    // out, zoom in; the full-screen switch alone.
    auto *actions = place<QGroupBox>(form, "pFullScreenBarGroupBox", {10, 100, 241, 131});
    actions->setTitle(tr("Scene Action"));
    for (const BoxForm &boxForm : boxForms) {
        auto *box = place<QCheckBox>(actions, boxForm.objectName, boxForm.geometry);
        box->setText(tr(boxForm.text));
        // Checked before the signal is connected, so building the form reports no change.
        box->setChecked(true);
        boxes[boxForm.slot] = box;
        // Captured by value, since the lambda runs long after the loop has ended.
        const int slot = boxForm.slot;
        connect(box, &QCheckBox::stateChanged, this, [this, slot](int value) { showChanged(slot, value); });
    }
    // Above the check boxes, as on the other panels: the size fields on the
    // left, the anchor picker on the right.
    auto *sizeBox = place<QGroupBox>(form, "groupBox", {10, 5, 241, 91});
    auto *anchorBox = place<QGroupBox>(sizeBox, "groupBox_4", {160, 10, 64, 64});
    anchorBox->setTitle(tr("Anchor"));
    widget = place<SquaredCtrl>(anchorBox, "widget", {16, 20, 32, 32});
    mFullScreenBarWidth = place<QLineEdit>(sizeBox, "mFullScreenBarWidth", {40, 20, 81, 20}, PanelForm::fieldStyle);
    label(sizeBox, "label", {10, 21, 16, 20}, tr("W"))->setAlignment(Qt::AlignCenter);
    label(sizeBox, "label_2", {10, 50, 16, 20}, tr("H"))->setAlignment(Qt::AlignCenter);
    mFullScreenBarHeight = place<QLineEdit>(sizeBox, "mFullScreenBarHeight", {40, 50, 81, 20}, PanelForm::fieldStyle);
    // The size follows the bar's buttons: shown, greyed, never typed into.
    for (QLineEdit *field : {mFullScreenBarWidth, mFullScreenBarHeight}) {
        field->setReadOnly(true);
        field->setEnabled(false);
    }

    setWidget(form);

    connect(widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &LxFullScreenGroup::Anchor);
}

LxFullScreenGroup::~LxFullScreenGroup()
{
    // Another panel may have bound the bar since, and its link must survive this one's end.
    if (bar && bar->panel == this)
        bar->panel = nullptr;
}

void LxFullScreenGroup::setItem(QGraphicsItem *item)
{
    // The old bar is let go first, even if the same one is bound again; the link is then set anew
    // below.
    if (bar && bar->panel == this)
        bar->panel = nullptr;
    // The type number is checked before the cast, and a null item gives a null bar. Without a bar
    // the form keeps its last contents and the handlers ignore edits.
    bar = item && item->type() == LxFullScreenBar::Type ? static_cast<LxFullScreenBar *>(item) : nullptr;
    if (!bar)
        return;
    bar->panel = this;
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        // Without the blocker each setChecked that changes a box would run showChanged and write
        // into the bar while it is being read.
        const QSignalBlocker blocker(boxes[slot]);
        boxes[slot]->setChecked(bar->isShown(slot));
    }
    // Keeps the group's idClicked from reaching Anchor while the stored anchor is shown.
    const QSignalBlocker blocker(widget->m_pButtonGroup);
    widget->clickButton(bar->anchor);
    showSize();
}

void LxFullScreenGroup::showSize()
{
    // The bar is as large as the row of the buttons it shows.
    QRectF row;
    // Without a bar the loop does not run, so row stays null and both fields are emptied.
    for (int slot = 0; bar && slot < LxFullScreenBar::SlotCount; ++slot) {
        const WidgetItem *button = bar->member(slot);
        // Hidden buttons do not count, but gaps between shown ones do: scene rects 0 to 30 and 40
        // to 70 across unite to a width of 70.
        if (button && bar->isShown(slot))
            row |= button->mapRectToScene(button->rect());
    }
    // Six significant digits without trailing zeros: 70.0 reads "70" and 70.25 reads "70.25".
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    mFullScreenBarWidth->setText(row.isNull() ? QString() : number(row.width()));
    mFullScreenBarHeight->setText(row.isNull() ? QString() : number(row.height()));
}

void LxFullScreenGroup::forgetBar(LxFullScreenBar *gone)
{
    // A bar that is not the bound one changes nothing here.
    if (bar == gone)
        bar = nullptr;
}

void LxFullScreenGroup::showChanged(int slot, int checkvalue)
{
    if (!bar)
        return;
    // The value is a Qt check state, 0 for unchecked and 2 for checked, so anything but 0 shows
    // the button. The size is taken afterwards because it depends on which buttons are shown.
    bar->setShown(slot, checkvalue != 0);
    showSize();
}

void LxFullScreenGroup::Anchor(int id)
{
    if (bar)
        setBarAnchor(*bar, id);
}
