// Action: moves the view upwards one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActUpBehavior : public LxViewMotionAction
{
public:
    explicit LxActUpBehavior(int target);
    LxAction *clone() const override;
};
