/*
 * Builds the map item's form by hand and ties its controls to the first bound item. Data runs two
 * ways: setItems keeps the map items and fill copies the first one's values into the controls with
 * their signals blocked, while each control's signal runs a slot that writes the value straight
 * back into that item. The slots do nothing while no item is bound. Item and panel point at each
 * other, so whichever goes first has to be taken out of the other: forgetItem does it for the
 * item, the destructor for the panel.
 */
#include "widgets/mapprowidget.h"

#include "document/mapitem.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/geometryfields.h"
#include "widgets/panellook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <vector>

using PanelLook::makeField;
using PanelLook::makeGroup;
using PanelLook::makeLabel;
using PanelLook::makeSwatch;
using PanelLook::place;

// Holds plain pointers that are unset until setupUi has run. The widgets belong to their Qt
// parents, so destroying this struct deletes none of them.
struct Ui_MapProWidget
{
    QWidget *scrollAreaWidgetContents;
    QGroupBox *groupBox;
    QLineEdit *pNameLineEdit;
    QLineEdit *pXLineEdit;
    QLineEdit *pHeightLineEdit;
    QLabel *pNameLabel;
    QLabel *pYLabel;
    QLineEdit *pYLineEdit;
    QLineEdit *pWidthLineEdit;
    QLabel *pHeightLabel;
    QLabel *pXLabel;
    QLabel *pWidthLabel;
    QGroupBox *groupBox_4;
    SquaredCtrl *widget;
    QGroupBox *groupBox_2;
    QSpinBox *m_AlphaValue;
    QColorPickerCtrl *m_BorderColorValue;
    QLabel *m_BackGroundColorLabel;
    QLabel *m_BorderColorLabel;
    QLabel *m_AlphaLabel;
    QColorPickerCtrl *m_BackGroundColorValue;
    QGroupBox *groupBox_3;
    QCheckBox *m_MarkedItemVisited;
    QCheckBox *m_hideMapViewer;
    QComboBox *m_DisplayModeValue;
    QLabel *m_DisplayModeLabel;

    void setupUi(QScrollArea *panel);
    void retranslateUi(QScrollArea *panel);
};


void Ui_MapProWidget::setupUi(QScrollArea *panel)
{
    // A name the caller has already given the panel is kept.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("MapProWidget"));
    panel->resize(263, 417);
    panel->setMinimumSize(226, 0);
    panel->setStyleSheet(PanelLook::rootStyle);
    panel->setWidgetResizable(true);

    // Created without a parent; setWidget below hands it to the scroll area, which then owns it
    // and everything built inside it.
    scrollAreaWidgetContents = new QWidget();
    place(scrollAreaWidgetContents, "scrollAreaWidgetContents", QRect(0, 0, 261, 415));

    groupBox = new QGroupBox(scrollAreaWidgetContents);
    place(groupBox, "groupBox", QRect(10, 5, 241, 131));
    groupBox->setStyleSheet(PanelLook::groupStyle);
    pNameLineEdit = makeField(groupBox, "pNameLineEdit", QRect(40, 10, 181, 24));
    pNameLineEdit->setReadOnly(true);
    pXLineEdit = makeField(groupBox, "pXLineEdit", QRect(110, 60, 40, 20));
    pHeightLineEdit = makeField(groupBox, "pHeightLineEdit", QRect(40, 90, 40, 20));
    pNameLabel = makeLabel(groupBox, "pNameLabel", QRect(10, 10, 31, 20));
    pYLabel = makeLabel(groupBox, "pYLabel", QRect(90, 90, 16, 20), true);
    pYLineEdit = makeField(groupBox, "pYLineEdit", QRect(110, 90, 40, 20));
    pWidthLineEdit = makeField(groupBox, "pWidthLineEdit", QRect(40, 60, 40, 20));
    pHeightLabel = makeLabel(groupBox, "pHeightLabel", QRect(20, 90, 21, 20), true);
    pXLabel = makeLabel(groupBox, "pXLabel", QRect(90, 60, 16, 20), true);
    pWidthLabel = makeLabel(groupBox, "pWidthLabel", QRect(20, 60, 21, 20), true);
    groupBox_4 = new QGroupBox(groupBox);
    place(groupBox_4, "groupBox_4", QRect(160, 50, 64, 64));
    groupBox_4->setPalette(PanelLook::labelPalette());
    widget = new SquaredCtrl(groupBox_4);
    place(widget, "widget", QRect(16, 20, 32, 32));

    groupBox_2 = makeGroup(scrollAreaWidgetContents, "groupBox_2", QRect(10, 150, 241, 121));
    m_AlphaValue = new QSpinBox(groupBox_2);
    place(m_AlphaValue, "m_AlphaValue", QRect(130, 80, 42, 20));
    m_AlphaValue->setPalette(PanelLook::spinPalette());
    // Has to come before setValue: a spin box stops at 99 by default and would cut 100 down to
    // that. The minimum stays at the default 0, so the field takes 0 to 100.
    m_AlphaValue->setMaximum(100);
    m_AlphaValue->setValue(100);
    m_BorderColorValue = makeSwatch(groupBox_2, "m_BorderColorValue", QRect(130, 50, 24, 24));
    m_BackGroundColorLabel = makeLabel(groupBox_2, "m_BackGroundColorLabel", QRect(20, 20, 101, 20));
    m_BorderColorLabel = makeLabel(groupBox_2, "m_BorderColorLabel", QRect(20, 50, 71, 20));
    m_AlphaLabel = makeLabel(groupBox_2, "m_AlphaLabel", QRect(20, 80, 51, 20));
    m_BackGroundColorValue = makeSwatch(groupBox_2, "m_BackGroundColorValue", QRect(130, 20, 24, 24));

    groupBox_3 = makeGroup(scrollAreaWidgetContents, "groupBox_3", QRect(10, 280, 241, 111));
    m_MarkedItemVisited = new QCheckBox(groupBox_3);
    place(m_MarkedItemVisited, "m_MarkedItemVisited", QRect(20, 70, 131, 20));
    m_MarkedItemVisited->setPalette(PanelLook::labelPalette());
    m_hideMapViewer = new QCheckBox(groupBox_3);
    place(m_hideMapViewer, "m_hideMapViewer", QRect(20, 50, 171, 20));
    m_hideMapViewer->setPalette(PanelLook::checkPalette());
    m_hideMapViewer->setChecked(false);
    m_DisplayModeValue = new QComboBox(groupBox_3);
    place(m_DisplayModeValue, "m_DisplayModeValue", QRect(100, 20, 91, 20));
    m_DisplayModeValue->setPalette(PanelLook::comboPalette());
    m_DisplayModeLabel = makeLabel(groupBox_3, "m_DisplayModeLabel", QRect(20, 20, 81, 16));

    panel->setWidget(scrollAreaWidgetContents);
    // Fills the combo box as well as the captions, so it has to run before an entry can be
    // selected.
    retranslateUi(panel);
    m_DisplayModeValue->setCurrentIndex(0);
    // Connects only slots named after the pattern on_object_signal. The slots of MapProWidget are
    // not named so, which is why its constructor connects each of them itself.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_MapProWidget::retranslateUi(QScrollArea *panel)
{
    // The English texts are also the lookup keys of the translations, under the context
    // MapProWidget. Changing a text here, even its spelling, loses its translation until the
    // translation files follow.
    const auto tr = [](const char *text) { return QCoreApplication::translate("MapProWidget", text); };
    panel->setWindowTitle(tr("ScrollArea"));
    groupBox->setTitle(QString());
    pNameLabel->setText(tr("Name"));
    pYLabel->setText(tr("Y"));
    pHeightLabel->setText(tr("H"));
    pXLabel->setText(tr("X"));
    pWidthLabel->setText(tr("W"));
    groupBox_4->setTitle(tr("Anchor"));
    groupBox_2->setTitle(tr("Color"));
    m_BorderColorValue->setText(QString());
    m_BackGroundColorLabel->setText(tr("Backgroud Color"));
    m_BorderColorLabel->setText(tr("Border Color"));
    m_AlphaLabel->setText(tr("Opacity"));
    m_BackGroundColorValue->setText(QString());
    groupBox_3->setTitle(tr("Dispaly "));
    m_MarkedItemVisited->setText(tr("Mark Item Visited"));
    m_hideMapViewer->setText(tr("Hide Map Viewer Initially"));
    // Emptying the list first keeps a second call from doubling the entries. The constructor calls
    // this before it connects the combo box, so the refill does not reach DisplayModeChanged.
    m_DisplayModeValue->clear();
    // The order matters: fill selects index 0 for ActualSize and 1 otherwise, and
    // DisplayModeChanged stores the index itself as the item's mode.
    m_DisplayModeValue->insertItems(0, {tr("ActualSize"), tr("BestFit")});
    m_DisplayModeLabel->setText(tr("Dispaly Mode"));
}

MapProWidget::MapProWidget(QWidget *parent)
    : ItemPanel(parent)
    , ui(std::make_unique<Ui_MapProWidget>())
{
    // Has to come first, since everything below reaches into the widgets it creates.
    ui->setupUi(this);
    // A line edit holds back editingFinished while its validator does not accept the text, so a
    // typed width of 5 is not reported. Text set from code is not held to the range, so an item
    // outside it can still be shown. The panel owns the validators.
    ui->pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    ui->pYLineEdit->setValidator(new QIntValidator(0, 1000, this));

    // The name field is left out because it is read-only.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &MapProWidget::editingFinished);
    connect(ui->m_BackGroundColorValue, &QColorPickerCtrl::colorChanged, this, &MapProWidget::bgColorChanged);
    connect(ui->m_BorderColorValue, &QColorPickerCtrl::colorChanged, this, &MapProWidget::bdColorChanged);
    connect(ui->m_AlphaValue, &QSpinBox::valueChanged, this, &MapProWidget::AlphaChanged);
    connect(ui->m_DisplayModeValue, &QComboBox::currentIndexChanged, this, &MapProWidget::DisplayModeChanged);
    connect(ui->m_hideMapViewer, &QCheckBox::stateChanged, this, &MapProWidget::MapViewerStateChanged);
    connect(ui->m_MarkedItemVisited, &QCheckBox::stateChanged, this, &MapProWidget::MarkedItemVisitedChanged);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &MapProWidget::Anchor);
}

MapProWidget::~MapProWidget()
{
    // Leaving a field on the way out would report a finished edit.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        field->disconnect(this);
    // The items may outlive the panel and must not keep a pointer to it. An item that points to
    // another panel by now keeps that link.
    for (MapItem *item : std::as_const(items)) {
        if (item->panel == this)
            item->panel = nullptr;
    }
}

void MapProWidget::setItems(QList<QGraphicsItem *> list)
{
    // Replaces the earlier binding even when the list holds no map item; the slots then find items
    // empty and write nothing.
    items = PanelForm::itemsOfKind<MapItem>(list);
    if (items.isEmpty())
        return;
    // Only the first item gets the link back to the panel and is edited; the others are merely
    // kept in the list.
    items.first()->panel = this;
    fill(items.first());
}

void MapProWidget::forgetItem(MapItem *item)
{
    // Has to happen while the panel lives on without the item, because the destructor follows
    // every pointer still in the list.
    items.removeAll(item);
}

void MapProWidget::forgetShownItem(WidgetItem *item)
{
    // The cast is not checked at run time, so the caller must pass a map item. The pointer is only
    // compared with the list's entries, not followed.
    forgetItem(static_cast<MapItem *>(item));
}

void MapProWidget::fill(MapItem *item)
{
    // Showing an item must not write into it: its stored background alpha
    // would otherwise be recomputed from the opacity.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // By now items already names the new item, so an unblocked control would run its slot on it.
    // The blockers last until the function returns and so cover every call below. For the anchor
    // it is the button group that is blocked, since Anchor listens to the group and not to the
    // single buttons.
    for (QObject *control : std::initializer_list<QObject *>{
             ui->pNameLineEdit, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit,
             ui->m_BackGroundColorValue, ui->m_BorderColorValue, ui->m_AlphaValue, ui->m_DisplayModeValue,
             ui->m_hideMapViewer, ui->m_MarkedItemVisited, ui->widget->m_pButtonGroup})
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    geometryFields().show(*item);
    ui->m_BackGroundColorValue->setColor(item->bgColor);
    ui->m_BorderColorValue->setColor(item->borderColor);
    ui->m_AlphaValue->setValue(item->alpha);
    // Any mode other than ActualSize is shown as BestFit.
    ui->m_DisplayModeValue->setCurrentIndex(item->displayMode == MapItem::ActualSize ? 0 : 1);
    ui->m_hideMapViewer->setChecked(item->hideMapViewer);
    ui->m_MarkedItemVisited->setChecked(item->markedItemVisited);
    ui->widget->clickButton(item->anchor);
}

void MapProWidget::editingFinished()
{
    // Hands over all the geometry fields together, whichever of them was left.
    if (!items.isEmpty())
        geometryFields().apply(*items.first());
}

GeometryFields MapProWidget::geometryFields() const
{
    // The order has to match the members of GeometryFields. All five are QLineEdit pointers, so
    // the compiler would not notice two of them swapped.
    return {ui->pNameLineEdit, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit};
}

void MapProWidget::bgColorChanged()
{
    if (items.isEmpty())
        return;
    // The opacity field sets the background's alpha, on the stage as in the
    // project file, which reads it back from the opacity.
    MapItem *item = items.first();
    // The picked colour replaces the whole stored colour, alpha included, so the opacity has to be
    // applied after it and not before.
    item->bgColor = ui->m_BackGroundColorValue->color();
    item->setOpacityPercent(item->alpha);
    item->update();
}

void MapProWidget::bdColorChanged()
{
    if (!items.isEmpty())
        items.first()->borderColor = ui->m_BorderColorValue->color();
}

void MapProWidget::AlphaChanged()
{
    if (items.isEmpty())
        return;
    // Like the other argument-free slots, this reads the control instead of taking the signal's
    // value; Qt allows a slot to take fewer arguments than its signal sends.
    items.first()->setOpacityPercent(ui->m_AlphaValue->value());
    items.first()->update();
}

void MapProWidget::DisplayModeChanged()
{
    if (!items.isEmpty())
        items.first()->displayMode = ui->m_DisplayModeValue->currentIndex();
}

void MapProWidget::MapViewerStateChanged()
{
    if (!items.isEmpty())
        items.first()->hideMapViewer = ui->m_hideMapViewer->isChecked();
}

void MapProWidget::MarkedItemVisitedChanged()
{
    if (!items.isEmpty())
        items.first()->markedItemVisited = ui->m_MarkedItemVisited->isChecked();
}

void MapProWidget::Anchor(int id)
{
    // The button's id in the group is stored as it is, and fill passes the same number back to
    // clickButton.
    if (!items.isEmpty())
        items.first()->anchor = id;
}
