#include "stage/itemfactory.h"

#include "stage/widgettype.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/imageitem.h"
#include "widgets/gmapitem.h"
#include "widgets/mapitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/popwindow.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QHash>

namespace {

template<typename Kind>
WidgetItem *makeKind()
{
    return new Kind;
}

struct Row
{
    int tool;
    ItemFactory::Maker make;
};

const Row rows[] = {
    {WidgetType::Map, &makeKind<MapItem>},
    {WidgetType::Thumbnail, &makeKind<ThumbnailItem>},
    {WidgetType::WebMap, &makeKind<GMapItem>},
    {WidgetType::Flash, &makeKind<FlashItem>},
    {WidgetType::Video, &makeKind<VideoItem>},
    {WidgetType::PopupWindow, &makeKind<PopWindow>},
    {WidgetType::TextArea, &makeKind<TextAreaItem>},
    {WidgetType::Image, &makeKind<ImageItem>},
    {WidgetType::ComboBox, &makeKind<ComboxItem>},
    {WidgetType::Button, &makeKind<ButtonItem>},
    {WidgetType::Hotspot, &makeKind<HotspotItem>},
    {WidgetType::PolygonHotspot, &makeKind<PolyHotspotItem>},
};

QHash<int, ItemFactory::Maker> &overrides()
{
    static QHash<int, ItemFactory::Maker> makers;
    return makers;
}

ItemFactory::Maker makerFor(int tool)
{
    const auto found = overrides().constFind(tool);
    if (found != overrides().constEnd())
        return found.value();
    for (const Row &row : rows) {
        if (row.tool == tool)
            return row.make;
    }
    return nullptr;
}

} // namespace

WidgetItem *ItemFactory::make(int tool)
{
    const Maker maker = makerFor(tool);
    return maker ? maker() : nullptr;
}

ItemFactory::Override::Override(int tool, Maker maker)
    : m_tool(tool)
    , m_previous(overrides().value(tool, nullptr))
{
    overrides().insert(tool, maker);
}

ItemFactory::Override::~Override()
{
    if (m_previous)
        overrides().insert(m_tool, m_previous);
    else
        overrides().remove(m_tool);
}
