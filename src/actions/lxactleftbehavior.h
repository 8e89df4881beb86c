// Action: turns the viewer left one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActLeftBehavior : public LxViewMotionAction
{
public:
    explicit LxActLeftBehavior(int target);
    LxAction *clone() const override;
};
