// Action: shows or hides the panorama's hotspots.
#pragma once

#include "actions/lxfixedaction.h"

class LxActShowHideHotspotBehavior : public LxFixedAction
{
public:
    LxActShowHideHotspotBehavior();
    LxAction *clone() const override;
};
