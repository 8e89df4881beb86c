#include "stage/toolboxdockwidget.h"

#include "document/lxdocument.h"
#include "items/stageresources.h"
#include "items/widgettype.h"

#include "ui_toolboxwidget.h"

#include <QButtonGroup>
#include <QLabel>

namespace {

// Whether a tool is on offer in an edit state. OnlyIfNone: enabled when the
// document holds no item of the tool's kind, otherwise left as it is.
enum Offer { Off, On, OnlyIfNone };

struct ToolOffer
{
    int tool;
    Offer globalSkin;   // edit state 1
    Offer panorama;     // edit state 2
    Offer popupWindow;  // edit state 5
    Offer elsewhere;    // the map, the web map, the tour and no state
};

const ToolOffer toolOffers[] = {
    {WidgetType::Button, On, Off, On, Off},
    {WidgetType::Hotspot, Off, On, Off, On},
    {WidgetType::PolygonHotspot, Off, On, Off, Off},
    {WidgetType::Map, OnlyIfNone, Off, OnlyIfNone, Off},
    {WidgetType::WebMap, OnlyIfNone, Off, OnlyIfNone, Off},
    {WidgetType::Radar, Off, Off, Off, On},
    {WidgetType::Flash, On, On, On, Off},
    {WidgetType::Video, On, On, On, Off},
    {WidgetType::Thumbnail, On, Off, On, Off},
    {WidgetType::FullScreenBar, OnlyIfNone, Off, Off, Off},
    {WidgetType::Image, On, Off, On, Off},
    {WidgetType::ComboBox, On, Off, On, Off},
    {WidgetType::TextArea, On, Off, On, Off},
};

Offer offerIn(const ToolOffer &offer, int editState)
{
    switch (editState) {
    case LxDocument::GlobalSkin:
        return offer.globalSkin;
    case LxDocument::PanoramaItems:
        return offer.panorama;
    case LxDocument::PopupWindowItems:
        return offer.popupWindow;
    default:
        return offer.elsewhere;
    }
}

} // namespace

ToolBoxDockWidget::ToolBoxDockWidget(QWidget *parent)
    : QDockWidget(tr("Tools"), parent)
    , ui(std::make_unique<Ui::ToolBoxWidget>())
{
    initStageResources();

    auto *titleBar = new QLabel(this);
    titleBar->setStyleSheet(QStringLiteral("color: white; background-color:rgba(128,128,128,255)"));
    setTitleBarWidget(titleBar);

    auto *content = new QWidget(this);
    ui->setupUi(content);
    setWidget(content);

    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(ui->pPointerBtn, WidgetType::PointerTool);
    buttonGroup->addButton(ui->pSelectBtn, WidgetType::GroupSelectTool);
    buttonGroup->addButton(ui->pButtonBtn, WidgetType::Button);
    buttonGroup->addButton(ui->pHotspotBtn, WidgetType::Hotspot);
    buttonGroup->addButton(ui->m_polyHotspot, WidgetType::PolygonHotspot);
    buttonGroup->addButton(ui->pMapBtn, WidgetType::Map);
    buttonGroup->addButton(ui->pGMapBtn, WidgetType::WebMap);
    buttonGroup->addButton(ui->pRadarBtn, WidgetType::Radar);
    buttonGroup->addButton(ui->pFlashBtn, WidgetType::Flash);
    buttonGroup->addButton(ui->pVideoBtn, WidgetType::Video);
    buttonGroup->addButton(ui->pThumbnailBtn, WidgetType::Thumbnail);
    buttonGroup->addButton(ui->pFullScreenBar, WidgetType::FullScreenBar);
    buttonGroup->addButton(ui->m_ImageItem, WidgetType::Image);
    buttonGroup->addButton(ui->pCombox, WidgetType::ComboBox);
    buttonGroup->addButton(ui->pTextArea, WidgetType::TextArea);
}

ToolBoxDockWidget::~ToolBoxDockWidget() = default;

void ToolBoxDockWidget::setDocument(LxDocument *doc)
{
    if (document)
        disconnect(document, nullptr, this, nullptr);
    // A document bound before must not go on hearing the tools chosen for
    // another one.
    disconnect(forwarding);
    document = doc;
    if (!doc)
        return;
    forwarding = connect(buttonGroup, &QButtonGroup::idClicked, doc, &LxDocument::setWidgetType);
    connect(doc, &LxDocument::resetWidgetType, this, &ToolBoxDockWidget::resetWidgetType);
    connect(doc, &LxDocument::editStateChanged, this, &ToolBoxDockWidget::editStateChanged);
    connect(doc, &LxDocument::MapItemCountChanged, this, &ToolBoxDockWidget::MapItemChanged);
    connect(doc, &LxDocument::GMapItemCountChanged, this, &ToolBoxDockWidget::GMapItemChanged);
}

void ToolBoxDockWidget::resetWidgetType()
{
    ui->pPointerBtn->click();
}

bool ToolBoxDockWidget::mayPlace(int tool, const LxDocument &document)
{
    for (const ToolOffer &offer : toolOffers) {
        if (offer.tool != tool)
            continue;
        switch (offerIn(offer, document.editState)) {
        case Off:
            return false;
        case On:
            return true;
        case OnlyIfNone:
            return !document.hasItemOfType(tool);
        }
    }
    // Kinds the tool box does not offer (a pop-up window) are not its to refuse.
    return true;
}

void ToolBoxDockWidget::editStateChanged(int nEditState)
{
    for (const ToolOffer &offer : toolOffers) {
        QAbstractButton *button = buttonGroup->button(offer.tool);
        switch (offerIn(offer, nEditState)) {
        case Off:
            button->setEnabled(false);
            break;
        case On:
            button->setEnabled(true);
            break;
        case OnlyIfNone:
            button->setEnabled(document && !document->hasItemOfType(offer.tool));
            break;
        }
    }
}

void ToolBoxDockWidget::offerTool(int tool)
{
    // The state is the document's own: a count may change (an undo, a
    // removal) while any state is edited.
    if (document)
        buttonGroup->button(tool)->setEnabled(mayPlace(tool, *document));
}

void ToolBoxDockWidget::MapItemChanged(int)
{
    offerTool(WidgetType::Map);
}

void ToolBoxDockWidget::GMapItemChanged(int)
{
    offerTool(WidgetType::WebMap);
}
