// Action: zooms the viewer out one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActZoomOutBehavior : public LxViewMotionAction
{
public:
    explicit LxActZoomOutBehavior(int target);
    LxAction *clone() const override;
};
