// Action: plays or pauses the automatic tour.
#pragma once

#include "actions/lxfixedaction.h"

class LxActPlayPauseMovieBehavior : public LxFixedAction
{
public:
    LxActPlayPauseMovieBehavior();
    LxAction *clone() const override;
};
