// Action: moves the view downwards one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActDownBehavior : public LxViewMotionAction
{
public:
    explicit LxActDownBehavior(int target);
    LxAction *clone() const override;
};
