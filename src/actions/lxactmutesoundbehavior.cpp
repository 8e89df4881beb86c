/*
 * Passes the constant mute call and element name to LxFixedAction, which writes and returns them.
 */
#include "actions/lxactmutesoundbehavior.h"

LxActMuteSoundBehavior::LxActMuteSoundBehavior()
    : LxFixedAction(KindMuteSound, "Mute Sound", "MuteSound", "mute()")
{
}

LxAction *LxActMuteSoundBehavior::clone() const
{
    return new LxActMuteSoundBehavior(*this);
}
