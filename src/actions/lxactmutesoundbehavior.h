// Action: mutes or plays the tour's sound.
#pragma once

#include "actions/lxfixedaction.h"

class LxActMuteSoundBehavior : public LxFixedAction
{
public:
    LxActMuteSoundBehavior();
    LxAction *clone() const override;
};
