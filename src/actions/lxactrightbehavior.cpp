/*
 * Describes the right turn for both viewers in one constant table, from which LxViewMotionAction
 * takes its element, kind code and call verb.
 */
#include "actions/lxactrightbehavior.h"

namespace {
const LxViewMotionAction::Motion rightMotion = {
    "right",
    LxAction::KindRightScene, "RightScene", "To turn right at the Scene",
    LxAction::KindRightMap, "RightMap", "To turn right at the Map",
};
}

LxActRightBehavior::LxActRightBehavior(int target)
    : LxViewMotionAction(rightMotion, target)
{
}

LxAction *LxActRightBehavior::clone() const
{
    return new LxActRightBehavior(*this);
}
