// Action: zooms the viewer in one step, in the scene viewer or the map viewer.
#pragma once

#include "actions/lxviewmotionaction.h"

class LxActZoomInBehavior : public LxViewMotionAction
{
public:
    explicit LxActZoomInBehavior(int target);
    LxAction *clone() const override;
};
