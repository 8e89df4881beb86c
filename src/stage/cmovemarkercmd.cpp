/*
 * Puts a web map marker back to its old or new place by writing the item's anchor and then letting
 * the scene show it, undo and redo sharing one path.
 */
#include "stage/cmovemarkercmd.h"

#include "items/widgetitem.h"
#include "stage/lxscene.h"

#include <QtGlobal>

#include <utility>

CMoveMarkerCmd::CMoveMarkerCmd(LxScene *scene, WidgetItem *item, GLatLng before, GLatLng after)
    : scene(scene)
    , item(item)
    , m_before(before)
    , m_after(after)
{
}

CMoveMarkerCmd::~CMoveMarkerCmd() = default;

bool CMoveMarkerCmd::samePlace(GLatLng a, GLatLng b)
{
    const auto same = [](double x, double y) { return x == y || qFuzzyCompare(x, y); };
    return same(a.latitude, b.latitude) && same(a.longitude, b.longitude);
}

void CMoveMarkerCmd::undo()
{
    moveTo(m_before);
}

void CMoveMarkerCmd::redo()
{
    if (std::exchange(m_pushed, false))
        return;
    moveTo(m_after);
}

void CMoveMarkerCmd::moveTo(GLatLng place)
{
    if (!item)
        return;
    // Here imageX holds the latitude and imageY the longitude, written before the scene shows the
    // marker.
    item->panoAnchor.imageX = place.latitude;
    item->panoAnchor.imageY = place.longitude;
    if (scene)
        scene->showMarkerWhereItStands(item);
}
