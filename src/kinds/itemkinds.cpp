// Every kind of stage item, one row each: the only list that names them all.
// A new kind adds its number in items/widgettype.h, its row here and its own
// files. The program puts the list in place at start-up; everything else
// reaches the rows through ItemKind::all().
#include "kinds/itemkinds.h"

#include "items/itemkind.h"

#include "document/gmapitem.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "items/widgettype.h"
#include "projectfile/buttonelement.h"
#include "projectfile/comboxelement.h"
#include "projectfile/customhotspotelement.h"
#include "projectfile/flashelement.h"
#include "projectfile/gmapelement.h"
#include "projectfile/hotspotelement.h"
#include "projectfile/imageelement.h"
#include "projectfile/mapelement.h"
#include "projectfile/popwindowelement.h"
#include "projectfile/radarelement.h"
#include "projectfile/textareaelement.h"
#include "projectfile/thumbnailelement.h"
#include "projectfile/videoelement.h"
#include "publish/flashbuttonnodes.h"
#include "publish/flashmapnodes.h"
#include "publish/flashmarkernodes.h"
#include "publish/flashmedianodes.h"
#include "publish/flashpopupnode.h"
#include "publish/flashtextnodes.h"
#include "publish/flashthumbnailnode.h"
#include "widgets/buttonitem.h"
#include "widgets/buttonprowidget.h"
#include "widgets/comboxitem.h"
#include "widgets/comboxlinks.h"
#include "widgets/comboxprowidget.h"
#include "widgets/flashitem.h"
#include "widgets/flashprowidget.h"
#include "widgets/gmapprowidget.h"
#include "widgets/hotspotitem.h"
#include "widgets/hotspotprowidget.h"
#include "widgets/imageitem.h"
#include "widgets/lxcustomhotspotprowidget.h"
#include "widgets/fullscreenbarbuttons.h"
#include "widgets/lxfullscreengroup.h"
#include "widgets/lximageprowidget.h"
#include "widgets/lxprogressbarprowidget.h"
#include "widgets/mapprowidget.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/popupwndprowidget.h"
#include "widgets/radaritem.h"
#include "widgets/radarlinks.h"
#include "widgets/radarprowidget.h"
#include "widgets/textareaitem.h"
#include "widgets/textareaprowidget.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnaillinks.h"
#include "widgets/thumbnailprowidget.h"
#include "widgets/videoitem.h"
#include "widgets/videoprowidget.h"

namespace {

// Builds the table of item kinds by turning each kind's classes into plain function pointers of
// common signatures. The templates stamp out one function per class: makeItem for the item, and
// newPanel, handDocument and fillWithItems for its panel. panelWithDocument, panelOf and elementOf
// bundle such pointers into the parts of a row, and itemKindRows assembles the rows on its first
// call and returns the same table from then on. The casts back to a panel's class are unchecked,
// so a row's panel functions must all be for one class.
template <class Item>
WidgetItem *makeItem()
{
    return new Item;
}

// Each panel is made without a parent, so whoever calls the pointer has to give it one or delete
// it.
template <class Panel>
QWidget *newPanel()
{
    return new Panel(nullptr);
}

// The widget must be one that newPanel made for the same Panel: the cast is not checked at run
// time. panelWithDocument keeps to this by using one class for all its functions.
template <class Panel>
void handDocument(QWidget *panel, LxDocument *document)
{
    static_cast<Panel *>(panel)->setDocument(document);
}

// Bound to the same rule as handDocument; the list is passed on as it came, even when empty.
template <class Panel>
void fillWithItems(QWidget *panel, const QList<QGraphicsItem *> &items)
{
    static_cast<Panel *>(panel)->setItems(items);
}

// The full-screen bar's panel takes the bar, an item group, itself.
void fillWithBar(QWidget *panel, const QList<QGraphicsItem *> &items)
{
    // The list must hold at least the bar, since first() may not be called on an empty one. Unlike
    // fillWithItems, this passes on the first item alone.
    static_cast<LxFullScreenGroup *>(panel)->setItem(items.first());
}

// A panel that takes the document, handed it at its place in the order.
template <class Panel>
ItemKind::Panel panelWithDocument(int binding, bool showBeforeFilling = false)
{
    // A lower binding number is served earlier: the button panel's 4 comes before the hotspot
    // panel's 5. showBeforeFilling is set for the radar panel alone.
    return {&newPanel<Panel>, binding, &handDocument<Panel>, &fillWithItems<Panel>, showBeforeFilling};
}

// For a panel that takes no document through its row: the function is null and the binding 0, so a
// caller must test the pointer before using it.
template <class Panel>
ItemKind::Panel panelOf()
{
    return {&newPanel<Panel>, 0, nullptr, &fillWithItems<Panel>, false};
}

// Element must offer a write and a read that fit the row's pointers. QLatin1String wraps the name
// without copying it, so pass a string literal, as the rows do.
template <class Element>
ItemKind::Element elementOf(const char *name)
{
    return {QLatin1String(name), &Element::write, &Element::read};
}

// The new object's pointer is not kept here; only what its constructor does with document and
// owner ties it to anything. keepThumbnailLinks and keepComboxLinks work alike.
void keepRadarLinks(LxDocument *document, QObject *owner)
{
    new RadarLinks(document, owner);
}

void keepThumbnailLinks(LxDocument *document, QObject *owner)
{
    new ThumbnailLinks(document, owner);
}

// A row names such a function only where its kind has links to keep: radars, thumbnails and combo
// boxes.
void keepComboxLinks(LxDocument *document, QObject *owner)
{
    new ComboxLinks(document, owner);
}

using K = ItemKind;

} // namespace

// The order is the tool box's. The panels take a new document in the order
// of their binding numbers (the stage 1, a panorama 2 and a map 3 come
// first, in the dock); the HTML5 tour's notice names the kinds it leaves out
// in the order of their notice numbers.
const std::vector<ItemKind> &itemKindRows()
{
    // Built once, even if threads race to the first call, and constant afterwards, so references
    // to rows stay valid. Parts left out of a row take their defaults: the full-screen bar has no
    // item maker or element, and the loading bar has only its panel, so check a part before using
    // it. Row order and number order are separate: the polygon hotspot is the third row but binds
    // at 10, after the loading bar's 9. Binding numbers 4 to 13 and notice numbers 1 to 9 are each
    // used once; a new row needs free ones.
    static const std::vector<ItemKind> rows = {
        {WidgetType::Button,
         {&makeItem<ButtonItem>, &ButtonItem::nameCounter},
         {"pButtonBtn", K::On, K::Off, K::On, K::Off},
         panelWithDocument<ButtonProWidget>(4),
         elementOf<ButtonElement>("Button"),
         &flashButtonNode,
         {K::Html5Button}},
        {WidgetType::Hotspot,
         {&makeItem<HotspotItem>, &HotspotItem::nameCounter},
         {"pHotspotBtn", K::Off, K::On, K::Off, K::On},
         panelWithDocument<HotspotProWidget>(5),
         elementOf<HotspotElement>("Hotspot"),
         &flashHotspotNode,
         {K::Html5Hotspot, "hotspots on maps", 7, true}},
        {WidgetType::PolygonHotspot,
         {&makeItem<PolyHotspotItem>, &PolyHotspotItem::nameCounter},
         {"m_polyHotspot", K::Off, K::On, K::Off, K::Off},
         panelWithDocument<LxCustomHotspotProwidget>(10),
         elementOf<CustomHotspotElement>("CustomHotspot"),
         &flashPolygonHotspotNode,
         {K::Html5NotShown, "polygon hotspots", 6}},
        {WidgetType::Map,
         {&makeItem<MapItem>},
         {"pMapBtn", K::OnlyIfNone, K::Off, K::OnlyIfNone, K::Off},
         panelOf<MapProWidget>(),
         elementOf<MapElement>("Map"),
         &flashMapViewerNode,
         {K::Html5NotShown, "map viewers", 3}},
        {WidgetType::WebMap,
         {&makeItem<GMapItem>},
         {"pGMapBtn", K::OnlyIfNone, K::Off, K::OnlyIfNone, K::Off},
         panelOf<GMapProWidget>(),
         elementOf<GMapElement>("GMap"),
         &flashWebMapViewerNode,
         {K::Html5NotShown, "web maps", 4}},
        {WidgetType::Radar,
         {&makeItem<RadarItem>, &RadarItem::nameCounter, &keepRadarLinks},
         {"pRadarBtn", K::Off, K::Off, K::Off, K::On},
         panelWithDocument<RadarProwidget>(6, true),
         elementOf<RadarElement>("Radar"),
         &flashRadarNode,
         {K::Html5NotShown, "radars", 5}},
        {WidgetType::Flash,
         {&makeItem<FlashItem>, &FlashItem::nameCounter},
         {"pFlashBtn", K::On, K::On, K::On, K::Off},
         panelWithDocument<FlashProWidget>(7),
         elementOf<FlashElement>("Flash"),
         &flashMovieNode,
         {K::Html5NotShown, "Flash movies", 9}},
        {WidgetType::Video,
         {&makeItem<VideoItem>, &VideoItem::nameCounter},
         {"pVideoBtn", K::On, K::On, K::On, K::Off},
         panelWithDocument<VideoProWidget>(8),
         elementOf<VideoElement>("Video"),
         &flashVideoNode,
         {K::Html5NotShown, "videos", 8}},
        {WidgetType::Thumbnail,
         {&makeItem<ThumbnailItem>, &ThumbnailItem::nameCounter, &keepThumbnailLinks},
         {"pThumbnailBtn", K::On, K::Off, K::On, K::Off},
         panelOf<ThumbnailProWidget>(),
         elementOf<ThumbnailElement>("Thumbnail"),
         &flashThumbnailNode,
         {K::Html5Thumbnail}},
        // Placed as a group of buttons by the stage; its buttons are stored,
        // published and shown as buttons.
        {WidgetType::FullScreenBar,
         {nullptr, nullptr, nullptr, &placeFullScreenBar},
         {"pFullScreenBar", K::OnlyIfNone, K::Off, K::Off, K::Off},
         {&newPanel<LxFullScreenGroup>, 0, nullptr, &fillWithBar, false}},
        {WidgetType::Image,
         {&makeItem<ImageItem>, &ImageItem::nameCounter},
         {"m_ImageItem", K::On, K::Off, K::On, K::Off},
         panelWithDocument<LxImageProWidget>(11),
         elementOf<ImageElement>("ImageViewer"),
         &flashImageNode,
         {K::Html5Image}},
        {WidgetType::ComboBox,
         {&makeItem<ComboxItem>, &ComboxItem::nameCounter, &keepComboxLinks},
         {"pCombox", K::On, K::Off, K::On, K::Off},
         panelWithDocument<ComboxProWidget>(12),
         elementOf<ComboxElement>("Combox"),
         &flashComboBoxNode,
         {K::Html5NotShown, "combo boxes", 2}},
        {WidgetType::TextArea,
         {&makeItem<TextAreaItem>, &TextAreaItem::nameCounter},
         {"pTextArea", K::On, K::Off, K::On, K::Off},
         panelWithDocument<TextAreaProWidget>(13),
         elementOf<TextAreaElement>("TextArea"),
         &flashTextAreaNode,
         {K::Html5NotShown, "text areas", 1}},
        {WidgetType::PopupWindow,
         {&makeItem<PopWindow>},
         {},
         panelOf<PopupWndProWidget>(),
         elementOf<PopWindowElement>("PopWindow"),
         &flashPopupWindowNode,
         {K::Html5WindowContents}},
        // Made by the stage from the publish settings; stored with them.
        {WidgetType::LoadingBar, {}, {}, panelWithDocument<LxProgressBarProWidget>(9)},
    };
    return rows;
}
