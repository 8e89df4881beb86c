/*
 * Copies the panorama's path and view by value, so the panorama must not be null.
 */
#include "document/lxframeinfo.h"

#include "document/lxpanoinfo.h"

LxFrameInfo::LxFrameInfo(LxPanoInfo *panorama)
    : pano(panorama)
    , path(panorama->path)
    , yaw(panorama->yaw)
    , pitch(panorama->pitch)
    , fov(panorama->fov)
{
}

LxFrameInfo *LxFrameInfo::clone() const
{
    return new LxFrameInfo(*this);
}
