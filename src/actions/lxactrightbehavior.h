// Action: turns the viewer right one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActRightBehavior : public LxViewMotionAction
{
public:
    explicit LxActRightBehavior(int target);
    LxAction *clone() const override;
};
