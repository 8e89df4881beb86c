/*
 * Gives LxFixedAction a constant call covering All hotspots of the scene; the element is written
 * exactly as spelled here, ShowHidenHotSpot.
 */
#include "actions/lxactshowhidehotspotbehavior.h"

LxActShowHideHotspotBehavior::LxActShowHideHotspotBehavior()
    : LxFixedAction(KindShowHideHotspot, "Show or hide hotspot in Scene",
                    "ShowHidenHotSpot", "showHideHotspot(scene,All)")
{
}

LxAction *LxActShowHideHotspotBehavior::clone() const
{
    return new LxActShowHideHotspotBehavior(*this);
}
