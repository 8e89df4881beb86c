// One key frame of a tour: at a point in time, which panorama is shown and
// the pan, tilt and field of view of the view, with the transition into it.
#pragma once

#include <QString>

class LxPanoInfo;

class LxFrameInfo
{
public:
    LxFrameInfo() = default;
    // A key frame showing the panorama's initial view.
    explicit LxFrameInfo(LxPanoInfo *panorama);
    LxFrameInfo(const LxFrameInfo &) = default;
    LxFrameInfo &operator=(const LxFrameInfo &) = default;
    virtual ~LxFrameInfo() = default;

    // A new heap copy sharing the panorama; the caller owns it.
    LxFrameInfo *clone() const;

    // Kinds of key frame (type).
    enum { SegmentStart = 0, Ordinary = 1, SegmentEnd = 2 };

    LxPanoInfo *pano = nullptr;   // not owned
    QString path;                 // the panorama's image path
    float yaw = 0;
    float pitch = 0;
    float fov = 0;
    int direction = 1;
    int time = 0;                 // milliseconds from the start of the layer
    int transitionType = 0;
    int transitionTime = 2000;    // milliseconds
    int type = Ordinary;
};
