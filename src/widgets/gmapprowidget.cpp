/*
 * Ties the controls of the map item's panel to the first of the items bound to it. setItems fills
 * the controls, and the slots write each change into the item and, where the map shows it, into
 * the stage's map once that has loaded. While controls are being filled, the filling flag makes
 * editedItem return null, so the signals this causes change nothing. Panel and item point at each
 * other, so the destructor clears the items' pointers and forgetItem drops an item from the list.
 */
#include "widgets/gmapprowidget.h"

#include "document/gmapitem.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/squaredctrl.h"
#include "stage/lxscene.h"
#include "widgets/gmap2.h"

#include "ui_gmapprowidget.h"
#include "widgets/panelfields.h"

#include <QButtonGroup>
#include <QIntValidator>

namespace {

// The number a field holds; what is not a number reads as 0.
double numberIn(const QLineEdit *field)
{
    return field->text().toDouble();
}

} // namespace

GMapProWidget::GMapProWidget(QWidget *parent)
    : ItemPanel(parent)
    , ui(std::make_unique<Ui::GMapProWidget>())
{
    initPropertyResources();
    auto *form = new QWidget;
    // The controls are built on an inner widget that the scroll area then owns, so the window
    // title has to be copied from it to the panel.
    ui->setupUi(form);
    setWidget(form);
    setWidgetResizable(true);
    setMinimumWidth(263);
    resize(263, 355);
    setWindowTitle(form->windowTitle());

    // A width of 10 or 500 is acceptable, 9 or 501 is not. Longitude and latitude get no validator
    // here, so numberIn has to cope with any text.
    ui->pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    ui->pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    ui->pYLineEdit->setValidator(new QIntValidator(0, 1000, this));

    // Made once, so that one change of a control runs its slot once.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &GMapProWidget::editingFinished);
    connect(ui->m_initLongitude, &QLineEdit::editingFinished, this, &GMapProWidget::LongitudeFinished);
    connect(ui->m_initLatitude, &QLineEdit::editingFinished, this, &GMapProWidget::LatitudeFinished);
    connect(ui->m_initZoomLevel, &QSpinBox::valueChanged, this, &GMapProWidget::ZoomLevelFinished);
    connect(ui->m_pBgColor, &QColorPickerCtrl::colorChanged, this, &GMapProWidget::BackgroundFinished);
    connect(ui->m_pBdColor, &QColorPickerCtrl::colorChanged, this, &GMapProWidget::BordeFinished);
    connect(ui->m_diffVisited, &QCheckBox::stateChanged, this, &GMapProWidget::DiffVisitedFinished);
    connect(ui->m_displayControl, &QCheckBox::stateChanged, this, &GMapProWidget::NavigatorFinished);
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &GMapProWidget::Anchor);
}

GMapProWidget::~GMapProWidget()
{
    // Closing the panel takes the focus off a field, which would report a
    // finished edit to a panel that is half gone.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit,
                             ui->m_initLongitude, ui->m_initLatitude})
        field->disconnect(this);
    // Another panel may have taken an item over since; its pointer must then stay.
    for (GMapItem *item : std::as_const(items)) {
        if (item->panel == this)
            item->panel = nullptr;
    }
}

// The whole list is kept, but only the first item is shown, edited and pointed back at this panel.
void GMapProWidget::setItems(QList<QGraphicsItem *> selection)
{
    const QList<GMapItem *> found = PanelForm::itemsOfKind<GMapItem>(selection);
    if (found.isEmpty())
        return;
    items = found;
    GMapItem *item = items.first();
    // An item that is not on a stage leaves the map pointer as it was.
    if (auto *stage = qobject_cast<LxScene *>(item->scene()))
        map = stage->webMapWidget();
    item->panel = this;

    // Setting a value or a check mark emits the same signals as a user's change; without the flag,
    // half-filled controls would be written back into the item.
    filling = true;
    ui->pNameLineEdit->setText(item->name);
    PanelFields::showGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    // A finished edit reads this text back, so it needs the digits: at six, 113.26412345 would
    // show as 113.264 and move the start point.
    ui->m_initLongitude->setText(QString::number(item->initLatLng.longitude, 'g', 14));
    ui->m_initLatitude->setText(QString::number(item->initLatLng.latitude, 'g', 14));
    ui->m_initZoomLevel->setValue(item->zoomLevel);
    ui->m_pBgColor->setColor(item->backgroundColor);
    ui->m_pBdColor->setColor(item->borderColor);
    ui->m_diffVisited->setChecked(item->diffVisited);
    ui->m_displayControl->setChecked(item->isShowNavigator);
    ui->widget->clickButton(item->anchor);
    filling = false;
}

// Refreshes only the start view, and only for the item on show; the flag keeps the new zoom from
// being sent back to the map.
void GMapProWidget::showView(const GMapItem *item)
{
    if (items.isEmpty() || items.first() != item)
        return;
    filling = true;
    ui->m_initLongitude->setText(QString::number(item->initLatLng.longitude, 'g', 14));
    ui->m_initLatitude->setText(QString::number(item->initLatLng.latitude, 'g', 14));
    ui->m_initZoomLevel->setValue(item->zoomLevel);
    filling = false;
}

void GMapProWidget::showItemView(const WidgetItem *item)
{
    // The cast is unchecked: callers must pass a map item.
    showView(static_cast<const GMapItem *>(item));
}

GMap2 *GMapProWidget::liveMap() const
{
    return map;
}

void GMapProWidget::forgetItem(GMapItem *item)
{
    // The pointer is only compared, never followed, so the item may already be on its way out.
    items.removeAll(item);
}

void GMapProWidget::forgetShownItem(WidgetItem *item)
{
    forgetItem(static_cast<GMapItem *>(item));
}

// The one gate for the editing slots: null while the panel fills itself or has no item.
GMapItem *GMapProWidget::editedItem() const
{
    return filling || items.isEmpty() ? nullptr : items.first();
}

// Null when the map is gone or its page has not loaded; the item still takes the change then.
GMap2 *GMapProWidget::loadedMap() const
{
    return map && map->loadOk ? map.data() : nullptr;
}

void GMapProWidget::editingFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    PanelFields::applyGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

// Takes the first item unchecked, so it may be called only after editedItem has returned one.
void GMapProWidget::showStartView()
{
    if (GMap2 *live = loadedMap())
        live->setCenter(items.first()->initLatLng);
}

void GMapProWidget::LongitudeFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    // The map takes both coordinates at once, so a changed longitude is sent with the latitude the
    // item already has.
    item->initLatLng.longitude = numberIn(ui->m_initLongitude);
    showStartView();
}

void GMapProWidget::LatitudeFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    item->initLatLng.latitude = numberIn(ui->m_initLatitude);
    showStartView();
}

void GMapProWidget::ZoomLevelFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    // Stored before the map is asked, so the value is kept even when no map is loaded.
    item->zoomLevel = ui->m_initZoomLevel->value();
    if (GMap2 *live = loadedMap())
        live->setZoom(item->zoomLevel);
}

void GMapProWidget::BackgroundFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    item->backgroundColor = ui->m_pBgColor->color();
    // The colour is a plain field, so the item has to be told to repaint.
    item->update();
}

void GMapProWidget::BordeFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    item->borderColor = ui->m_pBdColor->color();
    item->update();
}

// Only the item's flag changes: nothing is repainted and the live map is not told.
void GMapProWidget::DiffVisitedFinished()
{
    if (GMapItem *item = editedItem())
        item->diffVisited = ui->m_diffVisited->isChecked();
}

void GMapProWidget::NavigatorFinished()
{
    GMapItem *item = editedItem();
    if (!item)
        return;
    item->isShowNavigator = ui->m_displayControl->isChecked();
    if (GMap2 *live = loadedMap())
        live->setNavigationBarVisible(item->isShowNavigator);
}

// The number is the id of the clicked button, the same one setItems hands to clickButton to show
// the anchor.
void GMapProWidget::Anchor(int loc)
{
    if (GMapItem *item = editedItem())
        item->anchor = loc;
}
