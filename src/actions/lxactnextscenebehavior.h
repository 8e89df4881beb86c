// Action: goes to the next panorama.
#pragma once

#include "actions/lxfixedaction.h"

class LxActNextSceneBehavior : public LxFixedAction
{
public:
    LxActNextSceneBehavior();
    LxAction *clone() const override;
};
