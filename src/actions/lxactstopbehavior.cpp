/*
 * Gives LxFixedAction the constant stop call and the element name StopScene.
 */
#include "actions/lxactstopbehavior.h"

LxActStopBehavior::LxActStopBehavior()
    : LxFixedAction(KindStopScene, "To stop the auto-rotation Scene", "StopScene", "stop()")
{
}

LxAction *LxActStopBehavior::clone() const
{
    return new LxActStopBehavior(*this);
}
