/*
 * Describes the upward step for both viewers; LxViewMotionAction builds up(10) or up(10,MapViewer)
 * from the verb.
 */
#include "actions/lxactupbehavior.h"

namespace {
const LxViewMotionAction::Motion upMotion = {
    "up",
    LxAction::KindUpScene, "UpScene", "To move upwards at the Scene",
    LxAction::KindUpMap, "UpMap", "To move upwards at the Map",
};
}

LxActUpBehavior::LxActUpBehavior(int target)
    : LxViewMotionAction(upMotion, target)
{
}

LxAction *LxActUpBehavior::clone() const
{
    return new LxActUpBehavior(*this);
}
