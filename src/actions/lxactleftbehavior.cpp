/*
 * Supplies the verb, kind codes, element names and descriptions of the left turn;
 * LxViewMotionAction picks the scene or map set by target.
 */
#include "actions/lxactleftbehavior.h"

namespace {
const LxViewMotionAction::Motion leftMotion = {
    "left",
    LxAction::KindLeftScene, "LeftScene", "To turn left at the scene ",
    LxAction::KindLeftMap, "LeftMap", "To turn left at the  Map",
};
}

LxActLeftBehavior::LxActLeftBehavior(int target)
    : LxViewMotionAction(leftMotion, target)
{
}

LxAction *LxActLeftBehavior::clone() const
{
    return new LxActLeftBehavior(*this);
}
