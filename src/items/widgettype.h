// The kinds of stage items. An item's Qt type is QGraphicsItem::UserType plus
// its kind; the tool box uses the same numbers as tool ids (0 and 1 are tools
// only, and no item uses 10).
#pragma once

#include <QGraphicsItem>

namespace WidgetType {

enum Kind : int {
    PointerTool = 0,
    GroupSelectTool = 1,
    StageFrame = 2,
    Map = 3,
    WebMap = 4,
    Button = 5,
    Thumbnail = 6,
    TextArea = 7,
    Image = 8,
    Hotspot = 9,
    Radar = 11,
    Flash = 12,
    Video = 13,
    FullScreenBar = 14,
    PopupWindow = 15,
    ResizeGrip = 16,
    LoadingBar = 17,
    PolygonHotspot = 18,
    ComboBox = 19,
};

// The Qt item type of a kind.
constexpr int typeId(int kind)
{
    return QGraphicsItem::UserType + kind;
}

// Whether items of the kind carry click actions: buttons, images, hotspots,
// polygon hotspots, Flash and video items.
constexpr bool carriesActions(int kind)
{
    return kind == Button || kind == Image || kind == Hotspot || kind == PolygonHotspot || kind == Flash
        || kind == Video;
}

} // namespace WidgetType
