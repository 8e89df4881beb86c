#include "stage/itemsteps.h"

#include "viewer/lxpanoplayer.h"
#include "viewer/lxplayer.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace {

// The viewer that shows the item's own panorama or map, which places the
// item over its point; null for an item on no viewer or another record's.
LxPlayer *showingViewer(const WidgetItem &item)
{
    return item.player && item.player->placesOverItsPoint(item) ? item.player : nullptr;
}

ItemSteps::View viewOf(const WidgetItem &item)
{
    const LxPlayer *viewer = showingViewer(item);
    if (!viewer)
        return ItemSteps::View();
    return {viewer->panoInfo(), viewer->yawDegrees(), viewer->pitchDegrees(), viewer->fovDegrees()};
}

bool sameAnchor(const WidgetItem::PanoAnchor &a, const WidgetItem::PanoAnchor &b)
{
    return a.imageX == b.imageX && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

// Puts the item where the viewer's view shows the point, as the viewer
// places its items.
void placeOver(WidgetItem *item, const WidgetItem::PanoAnchor &anchor)
{
    const QRectF rect = item->rect();
    // A renderer that cannot project the point leaves the item where it is.
    float x = float(item->pos().x() + int(rect.width()) / 2);
    float y = float(item->pos().y() + int(rect.height()) / 2);
    item->player->renderer()->panoToScreen(float(anchor.yaw), float(anchor.pitch), float(anchor.imageX),
                                           float(anchor.imageY), &x, &y);
    item->moveTopLeftTo(QPointF(int(x) - int(rect.width()) / 2, int(y) - int(rect.height()) / 2));
}

// One item's steps in the order taken, and how many of them are done: the
// first ones. An undo on any history takes back the last one done, a redo
// takes the next one again, so the commands on the histories count the
// item's steps but do not say which: while the commands of an item are done
// and undone in the order they were made, each takes back its own step.
// A new step passes over the steps undone, and so the commands that undid
// them, wherever they stand: those on other histories stay there, and
// neither their redo nor their going may take a step that another command
// counts on.
struct Timeline
{
    QVector<ItemSteps::Step> steps;
    int done = 0;
    // The holders of the steps undone, and those passed over.
    QSet<const void *> undone;
    QSet<const void *> passedOver;
    // The holder of the last step while it is the last taken and done, and
    // no undo or redo on any history has touched the item since.
    const void *lastHolder = nullptr;
};

QHash<const WidgetItem *, Timeline> &timelines()
{
    static QHash<const WidgetItem *, Timeline> all;
    return all;
}

} // namespace

ItemSteps::Shape ItemSteps::shapeOf(const WidgetItem &item)
{
    Shape shape;
    shape.size = item.rect().size();
    shape.topLeft = item.pos();
    shape.anchor = item.panoAnchor;
    shape.view = viewOf(item);
    shape.settings = item.sizingSettings();
    return shape;
}

bool ItemSteps::sameShape(const Shape &a, const Shape &b)
{
    return a.size == b.size && a.topLeft == b.topLeft && a.anchorKnown == b.anchorKnown
        && (!a.anchorKnown || sameAnchor(a.anchor, b.anchor)) && a.settings == b.settings;
}

void ItemSteps::give(WidgetItem *item, const Shape &shape, bool settingsToo)
{
    if (settingsToo)
        item->restoreSizingSettings(shape.settings);
    if (item->rect().size() != shape.size)
        item->setRect(QRectF(item->rect().topLeft(), shape.size));
    LxPlayer *viewer = shape.anchorKnown ? showingViewer(*item) : nullptr;
    // Items move through their centre, so that each kind updates its panel
    // (a panel left showing another place would put the item there once a
    // field loses the focus) and a pop-up window its close button. The
    // viewer maps that centre into the panorama again, a pixel off at most:
    // the point kept is the shape's.
    if (viewer && viewOf(*item) != shape.view)
        placeOver(item, shape.anchor);
    else
        item->moveTopLeftTo(shape.topLeft);
    if (shape.anchorKnown)
        item->panoAnchor = shape.anchor;
    // An item over a panorama or map stands where the viewer shows its point.
    if (item->player && item->placedAtAnchor())
        item->player->refresh();
}

void ItemSteps::taken(const Step &step, const void *holder)
{
    if (!step.item)
        return;
    Timeline &line = timelines()[step.item];
    line.passedOver.unite(line.undone);
    line.undone.clear();
    line.steps.resize(line.done);
    line.steps.append(step);
    line.done = int(line.steps.size());
    line.lastHolder = holder;
}

bool ItemSteps::holdsLastStep(const WidgetItem *item, const void *holder)
{
    const auto line = timelines().constFind(item);
    return holder && line != timelines().constEnd() && line->lastHolder == holder && line->done > 0
        && line->done == line->steps.size();
}

bool ItemSteps::extend(WidgetItem *item, const void *holder)
{
    if (!item || !holdsLastStep(item, holder))
        return false;
    Timeline &line = timelines()[item];
    line.steps.last().after = shapeOf(*item);
    return true;
}

bool ItemSteps::undo(WidgetItem *item, const void *holder)
{
    const auto line = timelines().find(item);
    if (line == timelines().end() || line->done == 0 || line->passedOver.contains(holder))
        return false;
    line->undone.insert(holder);
    line->lastHolder = nullptr;
    const Step step = line->steps.at(--line->done);
    give(item, step.before, step.before.settings != step.after.settings);
    return true;
}

bool ItemSteps::redo(WidgetItem *item, const void *holder)
{
    const auto line = timelines().find(item);
    if (line == timelines().end() || line->done == line->steps.size() || line->passedOver.contains(holder))
        return false;
    line->undone.remove(holder);
    const Step step = line->steps.at(line->done++);
    give(item, step.after, step.before.settings != step.after.settings);
    return true;
}

void ItemSteps::forget(const WidgetItem *item, const void *holder, bool done)
{
    const auto line = timelines().find(item);
    if (line == timelines().end())
        return;
    if (line->lastHolder == holder)
        line->lastHolder = nullptr;
    if (line->passedOver.remove(holder)) {
        // Its step went when it was passed over.
    } else if (done && line->done > 0) {
        line->steps.removeFirst();
        --line->done;
    } else if (!done && line->steps.size() > line->done) {
        line->undone.remove(holder);
        line->steps.removeLast();
    }
    if (line->steps.isEmpty() && line->passedOver.isEmpty())
        timelines().erase(line);
}
