// Action: goes to the previous panorama.
#pragma once

#include "actions/lxfixedaction.h"

class LxActPreviousSceneBehavior : public LxFixedAction
{
public:
    LxActPreviousSceneBehavior();
    LxAction *clone() const override;
};
