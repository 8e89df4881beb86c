// Action: stops the panorama's automatic rotation.
#pragma once

#include "actions/lxfixedaction.h"

class LxActStopBehavior : public LxFixedAction
{
public:
    LxActStopBehavior();
    LxAction *clone() const override;
};
