/*
 * Describes zooming out for both viewers; the table has static lifetime because LxViewMotionAction
 * keeps a pointer to it.
 */
#include "actions/lxactzoomoutbehavior.h"

namespace {
const LxViewMotionAction::Motion zoomOutMotion = {
    "zoomOut",
    LxAction::KindZoomOutScene, "ZoomOutScene", "To zoom out the scene",
    LxAction::KindZoomOutMap, "ZoomOutMap", "To zoom out the map",
};
}

LxActZoomOutBehavior::LxActZoomOutBehavior(int target)
    : LxViewMotionAction(zoomOutMotion, target)
{
}

LxAction *LxActZoomOutBehavior::clone() const
{
    return new LxActZoomOutBehavior(*this);
}
