#include "stage/cmovecmd.h"

#include "document/lxpanoinfo.h"
#include "stage/lxscene.h"
#include "viewer/lxpanoplayer.h"
#include "viewer/lxplayer.h"

CMoveCmd::CMoveCmd(LxScene *scene, const QVector<QPointF> &displacements)
    : scene(scene)
    , displacements(displacements)
{
    if (scene)
        items = scene->selectedItems();
    recordPlaces({});
}

CMoveCmd::CMoveCmd(LxScene *scene, const QList<QGraphicsItem *> &items, const QVector<QPointF> &displacements,
                   const QVector<WidgetItem::PanoAnchor> &anchorsBefore)
    : scene(scene)
    , items(items)
    , displacements(displacements)
{
    recordPlaces(anchorsBefore);
}

CMoveCmd::~CMoveCmd() = default;

void CMoveCmd::recordPlaces(const QVector<WidgetItem::PanoAnchor> &anchorsBefore)
{
    const int count = int(qMin(items.size(), displacements.size()));
    for (int i = 0; i < count; ++i) {
        auto *item = dynamic_cast<WidgetItem *>(items.at(i));
        Place now;
        Place then;
        if (item) {
            now.topLeft = item->pos();
            now.anchor = item->panoAnchor;
            now.anchorKnown = true;
            then.topLeft = item->pos() - displacements.at(i);
            if (i < anchorsBefore.size()) {
                then.anchor = anchorsBefore.at(i);
                then.anchorKnown = true;
            }
            if (const LxPlayer *viewer = item->player) {
                for (Place *place : {&now, &then}) {
                    place->shown = viewer->panoInfo();
                    place->yaw = viewer->yawDegrees();
                    place->pitch = viewer->pitchDegrees();
                    place->fov = viewer->fovDegrees();
                }
            }
        }
        afterMove.append(now);
        before.append(then);
    }
}

void CMoveCmd::restore(bool after)
{
    const QVector<Place> &places = after ? afterMove : before;
    for (int i = 0; i < places.size(); ++i) {
        auto *item = dynamic_cast<WidgetItem *>(items.at(i));
        if (!item || displacements.at(i).isNull())
            continue;
        const Place &place = places.at(i);
        // Items are moved through their centre, so that each kind updates
        // its panel; the viewer maps the centre into the panorama.
        item->moveTopLeftTo(place.topLeft);
        if (!place.anchorKnown)
            continue;
        // The view may have turned or zoomed since: the item goes back to
        // its point in the panorama, and stands over it in the view shown.
        item->panoAnchor = place.anchor;
        LxPlayer *viewer = item->player;
        LxPanoInfo *shown = viewer ? viewer->panoInfo() : nullptr;
        if (!shown || !shown->items.contains(item) || !viewer->renderer())
            continue;
        // Under the same view the place on the stage is the one it had.
        if (shown == place.shown && viewer->yawDegrees() == place.yaw && viewer->pitchDegrees() == place.pitch
            && viewer->fovDegrees() == place.fov)
            continue;
        float x = 0;
        float y = 0;
        viewer->renderer()->panoToScreen(float(place.anchor.yaw), float(place.anchor.pitch),
                                         float(place.anchor.imageX), float(place.anchor.imageY), &x, &y);
        const QRectF rect = item->rect();
        // Through its centre again, so that its panel shows the place: a
        // panel left showing the old one would put it back there once a
        // field loses the focus. The anchor stays the one kept.
        item->moveTopLeftTo(QPointF(int(x) - int(rect.width()) / 2, int(y) - int(rect.height()) / 2));
        item->panoAnchor = place.anchor;
        item->center = QPointF(x, y);
        viewer->refresh();
    }
}

void CMoveCmd::redo()
{
    if (items.isEmpty() || skipRedo || !scene)
        return;
    restore(true);
}

void CMoveCmd::undo()
{
    if (!items.isEmpty() && scene)
        restore(false);
    skipRedo = false;
}
