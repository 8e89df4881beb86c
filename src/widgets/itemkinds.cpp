// The kinds the tool box places, one row each: the only list above the stage
// that names them all. A new kind adds its row here.
#include "stage/itemfactory.h"

#include "document/lxdocument.h"
#include "items/gmapitem.h"
#include "items/mapitem.h"
#include "items/popwindow.h"
#include "items/widgettype.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/lxprogressbar.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/radarlinks.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnaillinks.h"
#include "widgets/videoitem.h"

namespace {

// A constructor has no address, so each class gets one of these functions, all with the same
// signature, to stand in the table.
template<typename Kind>
WidgetItem *makeKind()
{
    return new Kind;
}

} // namespace

// The table is built on the first call and then shared, so the returned reference stays valid. The
// third column points at the class's own static name counter, so whoever changes it through the
// table changes the numbers createAt hands out; it is null for the map, the web map and the popup
// window.
const QVector<ItemFactory::Kind> &ItemFactory::kinds()
{
    static const QVector<Kind> rows = {
        {WidgetType::Map, &makeKind<MapItem>, nullptr},
        {WidgetType::Thumbnail, &makeKind<ThumbnailItem>, &ThumbnailItem::nameCounter},
        {WidgetType::WebMap, &makeKind<GMapItem>, nullptr},
        {WidgetType::Flash, &makeKind<FlashItem>, &FlashItem::nameCounter},
        {WidgetType::Video, &makeKind<VideoItem>, &VideoItem::nameCounter},
        {WidgetType::PopupWindow, &makeKind<PopWindow>, nullptr},
        {WidgetType::TextArea, &makeKind<TextAreaItem>, &TextAreaItem::nameCounter},
        {WidgetType::Image, &makeKind<ImageItem>, &ImageItem::nameCounter},
        {WidgetType::ComboBox, &makeKind<ComboxItem>, &ComboxItem::nameCounter},
        {WidgetType::Button, &makeKind<ButtonItem>, &ButtonItem::nameCounter},
        {WidgetType::Hotspot, &makeKind<HotspotItem>, &HotspotItem::nameCounter},
        {WidgetType::PolygonHotspot, &makeKind<PolyHotspotItem>, &PolyHotspotItem::nameCounter},
        {WidgetType::Radar, &makeKind<RadarItem>, &RadarItem::nameCounter},
    };
    return rows;
}

// Neither pointer is kept here; both objects are handed the owner.
void ItemFactory::keepRecordLinks(LxDocument *document, QObject *owner)
{
    new RadarLinks(document, owner);
    new ThumbnailLinks(document, owner);
}

// Copies the publish settings into a new bar, so later changes to them do not reach it from here.
// The document is read at once and must not be null.
ItemFactory::LoadingBar ItemFactory::makeLoadingBar(LxDocument *document)
{
    const PublishSettings &settings = document->publishSettings;
    auto *bar = new LxProgressBar;
    bar->setRect(0, 0, settings.Width, settings.Height);
    bar->setPos(settings.PosX, settings.PosY);
    bar->backgroundColor = settings.bgColor;
    bar->barColor = settings.barColor;
    bar->textColor = settings.progressbarColor;
    bar->anchor = settings.Anchor;
    bar->showText = settings.ShowProgressText;
    bar->document = document;
    // Both members refer to the same bar, so it must be deleted only once.
    return {bar, bar};
}
