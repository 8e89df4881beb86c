/*
 * Gives LxFixedAction the constant reset call and the element name ResetScene.
 */
#include "actions/lxactresetbehavior.h"

LxActResetBehavior::LxActResetBehavior()
    : LxFixedAction(KindResetScene, "Reset current Scene", "ResetScene", "reset()")
{
}

LxAction *LxActResetBehavior::clone() const
{
    return new LxActResetBehavior(*this);
}
