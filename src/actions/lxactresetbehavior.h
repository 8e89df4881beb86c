// Action: returns the panorama to its initial view.
#pragma once

#include "actions/lxfixedaction.h"

class LxActResetBehavior : public LxFixedAction
{
public:
    LxActResetBehavior();
    LxAction *clone() const override;
};
