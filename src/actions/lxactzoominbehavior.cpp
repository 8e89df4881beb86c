/*
 * Describes zooming in for both viewers; the base builds zoomIn(10) for the scene and
 * zoomIn(10,MapViewer) for the map.
 */
#include "actions/lxactzoominbehavior.h"

namespace {
const LxViewMotionAction::Motion zoomInMotion = {
    "zoomIn",
    LxAction::KindZoomInScene, "ZoomInScene", "To zoom in the scene",
    LxAction::KindZoomInMap, "ZoomInMap", "To zoom in the map",
};
}

LxActZoomInBehavior::LxActZoomInBehavior(int target)
    : LxViewMotionAction(zoomInMotion, target)
{
}

LxAction *LxActZoomInBehavior::clone() const
{
    return new LxActZoomInBehavior(*this);
}
