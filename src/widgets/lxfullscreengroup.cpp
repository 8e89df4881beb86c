#include "widgets/lxfullscreengroup.h"

#include "properties/propertyresources.h"
#include "properties/squaredctrl.h"
#include "items/lxfullscreenbar.h"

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
    const char *text;
    int slot;
};

// In the order the form lists them.
const BoxForm boxForms[] = {
    {"pLeftSceneCheckBox", "Left", LxFullScreenBar::Left},
    {"pRightSceneCheckBox", "Right ", LxFullScreenBar::Right},
    {"pUpSceneCheckBox", "Up ", LxFullScreenBar::Up},
    {"pDownSceneCheckBox", "Down", LxFullScreenBar::Down},
    {"pZoomInSceneCheckBox", "ZoomIn", LxFullScreenBar::ZoomIn},
    {"pZoomOutSceneCheckBox", "ZoomOut", LxFullScreenBar::ZoomOut},
    {"pExitOrEnterFullSceneCheckBox", "Exit/Enter Full Screen", LxFullScreenBar::FullScreen},
};

} // namespace

LxFullScreenGroup::LxFullScreenGroup(QWidget *parent)
    : QScrollArea(parent)
{
    initPropertyResources();
    setWindowTitle(tr("ScrollArea"));
    setWidgetResizable(true);
    auto *form = new QWidget;
    auto *actions = new QGroupBox(tr("Scene Action"), form);
    actions->setObjectName(QStringLiteral("pFullScreenBarGroupBox"));
    actions->setGeometry(10, 5, 231, 200);
    int top = 20;
    for (const BoxForm &boxForm : boxForms) {
        auto *box = new QCheckBox(tr(boxForm.text), actions);
        box->setObjectName(QLatin1String(boxForm.objectName));
        box->setGeometry(10, top, 200, 20);
        box->setChecked(true);
        top += 25;
        boxes[boxForm.slot] = box;
        const int slot = boxForm.slot;
        connect(box, &QCheckBox::stateChanged, this, [this, slot](int value) { showChanged(slot, value); });
    }
    auto *sizeBox = new QGroupBox(form);
    sizeBox->setObjectName(QStringLiteral("groupBox"));
    sizeBox->setGeometry(10, 210, 231, 90);
    auto *anchorBox = new QGroupBox(tr("Anchor"), sizeBox);
    anchorBox->setObjectName(QStringLiteral("groupBox_4"));
    anchorBox->setGeometry(150, 10, 64, 64);
    widget = new SquaredCtrl(anchorBox);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(16, 20, 32, 32);
    auto *widthLabel = new QLabel(tr("W"), sizeBox);
    widthLabel->setObjectName(QStringLiteral("label"));
    widthLabel->setGeometry(10, 15, 20, 20);
    mFullScreenBarWidth = new QLineEdit(sizeBox);
    mFullScreenBarWidth->setObjectName(QStringLiteral("mFullScreenBarWidth"));
    mFullScreenBarWidth->setGeometry(35, 15, 60, 20);
    auto *heightLabel = new QLabel(tr("H"), sizeBox);
    heightLabel->setObjectName(QStringLiteral("label_2"));
    heightLabel->setGeometry(10, 45, 20, 20);
    mFullScreenBarHeight = new QLineEdit(sizeBox);
    mFullScreenBarHeight->setObjectName(QStringLiteral("mFullScreenBarHeight"));
    mFullScreenBarHeight->setGeometry(35, 45, 60, 20);
    form->setMinimumSize(251, 310);
    setWidget(form);
    // The size follows the bar's buttons: shown, greyed, never typed into.
    for (QLineEdit *field : {mFullScreenBarWidth, mFullScreenBarHeight}) {
        field->setReadOnly(true);
        field->setEnabled(false);
    }
    // The dark look of the other panels: white captions, grey fields.
    setStyleSheet(QStringLiteral("* { background-color: rgb(110, 110, 110); color: white; }\n"
                                 "QLineEdit { background-color: rgb(200, 200, 200); color: black; }\n"
                                 "QLineEdit:disabled { color: rgb(80, 80, 80); }"));

    connect(widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &LxFullScreenGroup::Anchor);
}

LxFullScreenGroup::~LxFullScreenGroup()
{
    if (bar && bar->panel == this)
        bar->panel = nullptr;
}

void LxFullScreenGroup::setItem(QGraphicsItem *item)
{
    if (bar && bar->panel == this)
        bar->panel = nullptr;
    bar = item && item->type() == LxFullScreenBar::Type ? static_cast<LxFullScreenBar *>(item) : nullptr;
    if (!bar)
        return;
    bar->panel = this;
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        const QSignalBlocker blocker(boxes[slot]);
        boxes[slot]->setChecked(bar->isShown(slot));
    }
    const QSignalBlocker blocker(widget->m_pButtonGroup);
    widget->clickButton(bar->anchor);
}

void LxFullScreenGroup::forgetBar(LxFullScreenBar *gone)
{
    if (bar == gone)
        bar = nullptr;
}

void LxFullScreenGroup::showChanged(int slot, int checkvalue)
{
    if (bar)
        bar->setShown(slot, checkvalue != 0);
}

void LxFullScreenGroup::Anchor(int id)
{
    if (bar)
        bar->setAnchor(id);
}
