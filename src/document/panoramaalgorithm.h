// The default initial view and view limits of an image, from its projection
// type and pixel size, for a reference view of a given size.
#pragma once

class PanoramaAlgorithm
{
public:
    PanoramaAlgorithm() = default;
    virtual ~PanoramaAlgorithm() = default;

    // Stores the values and derives belowFov from them.
    void setup(int type, float hfov, float aboveFov, int imageWidth, int imageHeight,
               int viewWidth, int viewHeight);

    // The field above the horizon, in degrees, covered by an image.
    static float computeAboveFov(int type, int imageWidth, int imageHeight, float hfov);

    // Each writes only the values its projection type defines; the others
    // keep what the caller passed in.
    void computeFovLimits(float &maxFov, float &minFov, float &initialFov) const;
    void computeYawLimits(float fov, float &maxYaw, float &minYaw, float &initialYaw) const;
    void computePitchLimits(float fov, float &maxPitch, float &minPitch,
                            float &initialPitch) const;

    int type = 0;
    float hfov = 360;
    float aboveFov = 90;
    float belowFov = -90;   // negative: below the horizon
    int imageWidth = 0;
    int imageHeight = 0;
    int viewWidth = 640;
    int viewHeight = 480;
};
