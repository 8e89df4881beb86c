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
            now.view = then.view = viewOf(*item);
        }
        afterMove.append(now);
        before.append(then);
    }
}

namespace {

// Where a step leaves what it moves: exactly its own other end when the item
// stands where the step found it; else moved by the step's change from where
// it stands now.
QPointF stepped(QPointF now, QPointF from, QPointF to)
{
    return now == from ? to : now + (to - from);
}

bool sameAnchor(const WidgetItem::PanoAnchor &a, const WidgetItem::PanoAnchor &b)
{
    return a.imageX == b.imageX && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

WidgetItem::PanoAnchor stepped(const WidgetItem::PanoAnchor &now, const WidgetItem::PanoAnchor &from,
                               const WidgetItem::PanoAnchor &to)
{
    if (sameAnchor(now, from))
        return to;
    WidgetItem::PanoAnchor moved;
    moved.imageX = now.imageX + (to.imageX - from.imageX);
    moved.imageY = now.imageY + (to.imageY - from.imageY);
    moved.yaw = now.yaw + (to.yaw - from.yaw);
    moved.pitch = now.pitch + (to.pitch - from.pitch);
    return moved;
}

// The viewer that shows the item's own panorama or map, which places the
// item over its anchor; null for an item on no viewer or another record's.
LxPlayer *showingViewer(const WidgetItem &item)
{
    return item.player && item.player->placesOverItsPoint(item) ? item.player : nullptr;
}

} // namespace

CMoveCmd::View CMoveCmd::viewOf(const WidgetItem &item)
{
    const LxPlayer *viewer = showingViewer(item);
    if (!viewer)
        return View();
    return {viewer->panoInfo(), viewer->yawDegrees(), viewer->pitchDegrees(), viewer->fovDegrees()};
}

void CMoveCmd::restore(bool after)
{
    const QVector<Place> &targets = after ? afterMove : before;
    const QVector<Place> &sources = after ? before : afterMove;
    for (int i = 0; i < targets.size(); ++i) {
        auto *item = dynamic_cast<WidgetItem *>(items.at(i));
        if (!item || displacements.at(i).isNull())
            continue;
        // One item's moves can lie on several histories (the skin is edited
        // on whichever panorama is current, a panorama's items can be
        // dragged while a pop-up window is edited) and be undone in another
        // order than they were made: a step moves the item by its own change
        // from where it stands, and leaves alone what other steps did.
        const Place &target = targets.at(i);
        const Place &source = sources.at(i);
        const bool anchored = target.anchorKnown && source.anchorKnown;
        const WidgetItem::PanoAnchor anchor =
            anchored ? stepped(item->panoAnchor, source.anchor, target.anchor) : WidgetItem::PanoAnchor();
        LxPlayer *viewer = anchored ? showingViewer(*item) : nullptr;
        if (!viewer) {
            // Items are moved through their centre, so that each kind
            // updates its panel; the viewer maps the centre into the
            // panorama.
            item->moveTopLeftTo(stepped(item->pos(), source.topLeft, target.topLeft));
            if (anchored)
                item->panoAnchor = anchor;
            continue;
        }
        // On its viewer the item takes its point in the panorama and stands
        // where the view shown puts it; only under the very view of the step,
        // with the item on the step's point, is that the step's own place.
        if (sameAnchor(item->panoAnchor, source.anchor) && viewOf(*item) == target.view)
            item->moveTopLeftTo(target.topLeft);
        else
            placeOver(item, anchor);
        // Through its centre, so that its panel shows the place: a panel
        // left showing another one would put it there once a field loses
        // the focus. The viewer maps that centre into the panorama again, a
        // pixel off at most; the point kept is the step's.
        item->panoAnchor = anchor;
        viewer->refresh();
    }
}

void CMoveCmd::placeOver(WidgetItem *item, const WidgetItem::PanoAnchor &anchor)
{
    const QRectF rect = item->rect();
    // A renderer that cannot project the point leaves the item where it is.
    float x = float(item->pos().x() + int(rect.width()) / 2);
    float y = float(item->pos().y() + int(rect.height()) / 2);
    item->player->renderer()->panoToScreen(float(anchor.yaw), float(anchor.pitch), float(anchor.imageX),
                                           float(anchor.imageY), &x, &y);
    // As the viewer places its items.
    item->moveTopLeftTo(QPointF(int(x) - int(rect.width()) / 2, int(y) - int(rect.height()) / 2));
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
