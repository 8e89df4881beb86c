// Each stage item's own steps of size and place, in the order they were
// taken, whichever undo history holds them. The skin is edited on whichever
// panorama is current, so the steps of one item can lie on the histories of
// several panoramas and be undone there in any order. An undo on any history
// with a step of the item takes back the item's last step taken; a redo
// brings back its next one. So an item only ever takes a size and place the
// author gave it, in the order given, and every step undone gives back the
// item as it was before the first.
#pragma once

#include "items/widgetitem.h"

#include <QPointF>
#include <QSizeF>
#include <QVariant>

class LxPanoInfo;

class ItemSteps
{
public:
    // The view of the item's own panorama or map that it is shown over;
    // empty for an item on no viewer or on another record's.
    struct View
    {
        const LxPanoInfo *shown = nullptr;
        float yaw = 0;
        float pitch = 0;
        float fov = 0;
        bool operator==(const View &other) const
        {
            return shown == other.shown && yaw == other.yaw && pitch == other.pitch && fov == other.fov;
        }
        bool operator!=(const View &other) const { return !(*this == other); }
    };

    // An item's size and place: the size of its rect, its top-left corner
    // in its parent and its point in the panorama or map under it, and the
    // view the corner was taken under. A point not known is the one the
    // viewer finds under the corner. With them, the item's settings that
    // give it its size (WidgetItem::sizingSettings).
    struct Shape
    {
        QSizeF size;
        QPointF topLeft;
        WidgetItem::PanoAnchor anchor;
        bool anchorKnown = true;
        View view;
        QVariant settings;
    };
    static Shape shapeOf(const WidgetItem &item);
    // The same size, corner, point and settings.
    static bool sameShape(const Shape &a, const Shape &b);
    // Gives the item the shape, and its settings when the step changed
    // them: a step that did not leaves the settings as they are, which may
    // have changed since without a step where they give no size (a
    // stretched image's picture). On the viewer of its own panorama or map
    // the item takes the shape's point and stands where the view shown puts
    // it: at the shape's corner under the very view it was taken under.
    static void give(WidgetItem *item, const Shape &shape, bool settingsToo);

    // One step of one item: its shape before and after.
    struct Step
    {
        WidgetItem *item = nullptr;
        Shape before;
        Shape after;
    };

    // The steps are held by the undo commands on the histories: a command
    // holds one step of each item it changed, and names itself as holder
    // when it undoes, redoes or goes.
    //
    // The step has been taken: it follows the item's last step taken, and
    // the item's steps undone until then are passed over for good, with
    // the commands that hold them: their undo and redo leave the item
    // alone. The command holding the step calls this when it is first done.
    static void taken(const Step &step, const void *holder);
    // Whether the item's last step is the holder's, taken and not undone
    // since, with nothing done to the item after it on any history.
    static bool holdsLastStep(const WidgetItem *item, const void *holder);
    // The holder's step, the item's last (see holdsLastStep), goes on to
    // the item's shape now: its undo gives back the shape before it as
    // ever, its redo the shape now. False, and nothing changes, where the
    // item's last step is not the holder's.
    static bool extend(WidgetItem *item, const void *holder);
    // Takes back the item's last step taken, or takes its next step again,
    // for the holder's undo or redo; false when there is none, or the
    // holder's step was passed over.
    static bool undo(WidgetItem *item, const void *holder);
    static bool redo(WidgetItem *item, const void *holder);
    // A command with a step of the item goes, done or undone. Its undo can
    // no longer be asked for: the item's first step done stays for good.
    // Or its redo can no longer be asked for: the item's last step undone
    // is passed over. A command whose step was passed over already takes
    // nothing more with it.
    static void forget(const WidgetItem *item, const void *holder, bool done);
};
