/*
 * Hands LxViewMotionAction the kind codes, names and descriptions of the downward move for scene
 * and map, along with the chosen target.
 */
#include "actions/lxactdownbehavior.h"

namespace {
const LxViewMotionAction::Motion downMotion = {
    "down",
    LxAction::KindDownScene, "DownScene", "To move downwards at the scene",
    LxAction::KindDownMap, "DownMap", "To move downwards at the map",
};
}

LxActDownBehavior::LxActDownBehavior(int target)
    : LxViewMotionAction(downMotion, target)
{
}

LxAction *LxActDownBehavior::clone() const
{
    return new LxActDownBehavior(*this);
}
