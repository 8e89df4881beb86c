#include "document/panoramaalgorithm.h"

#include <algorithm>
#include <cmath>

namespace {

const float singlePi = 3.1415927f;
// The field-of-view formula uses this shorter constant; a more precise one
// would move the limits of existing projects by a few millionths.
const double formulaPi = 3.1415926;

const float smallestDefaultFov = 20;
const float largestDefaultFov = 140;

// The largest field of view of an image whose vertical field is the given
// number of degrees: the horizontal field a view of the given size shows at
// that vertical field, but no more than the image's horizontal field.
float largestFovFor(float verticalField, float hfov, int viewWidth, int viewHeight)
{
    const float half = float(verticalField * 0.5 * formulaPi / 180.0);
    const float field = float(2.0 * std::atan(std::tan(half) * viewWidth / viewHeight)
                              * 180.0 / formulaPi);
    return std::max(std::min({field, largestDefaultFov, hfov}), smallestDefaultFov);
}

// Along one axis of a flat image: the view centre starts in the middle and
// keeps the visible part inside the image; an image no larger than the view
// stays centred.
void flatAxisLimits(int imageExtent, float visibleExtent, float &maximum, float &minimum,
                    float &initial)
{
    initial = imageExtent / 2.0f;
    if (imageExtent > visibleExtent) {
        minimum = visibleExtent / 2;
        maximum = imageExtent - visibleExtent / 2;
    } else {
        minimum = maximum = initial;
    }
}

} // namespace

void PanoramaAlgorithm::setup(int type_, float hfov_, float aboveFov_, int imageWidth_,
                              int imageHeight_, int viewWidth_, int viewHeight_)
{
    type = type_;
    hfov = hfov_;
    aboveFov = aboveFov_;
    imageWidth = imageWidth_;
    imageHeight = imageHeight_;
    viewWidth = viewWidth_;
    viewHeight = viewHeight_;
    switch (type) {
    case 0:
        belowFov = float(aboveFov - double(imageHeight) / imageWidth * hfov);
        break;
    case 1:
        belowFov = -aboveFov;
        break;
    case 2:
        belowFov = aboveFov - 180;
        break;
    default:
        break;
    }
}

float PanoramaAlgorithm::computeAboveFov(int type, int imageWidth, int imageHeight, float hfov)
{
    switch (type) {
    case 0:
        return float(0.5 * imageHeight / imageWidth * hfov);
    case 1: {
        const float radius = float(360.0 * imageWidth / (2.0 * hfov * singlePi));
        return float(std::atan(0.5 * imageHeight / radius) * 180.0 / singlePi);
    }
    default:
        return 90;
    }
}

void PanoramaAlgorithm::computeFovLimits(float &maxFov, float &minFov, float &initialFov) const
{
    minFov = smallestDefaultFov;
    const float verticalField = aboveFov - belowFov;

    switch (type) {
    case 2:
        maxFov = largestDefaultFov;
        initialFov = 90;
        return;
    case 3: {
        initialFov = float(viewWidth);
        minFov = 1;
        const float ratio = std::max(float(imageWidth) / viewWidth,
                                     float(imageHeight) / viewHeight);
        maxFov = ratio >= 1 ? viewWidth * ratio : float(viewWidth);
        return;
    }
    case 0:
        if (int(verticalField) == 180) {
            maxFov = std::min(hfov, largestDefaultFov);
            initialFov = 90;
        } else if ((int(aboveFov) == 90 || int(belowFov) == -90) && hfov == 360) {
            const double diagonal = std::sqrt(double(viewWidth) * viewWidth
                                              + double(viewHeight) * viewHeight);
            maxFov = std::min(float(180.0 * viewWidth / diagonal), largestDefaultFov);
            initialFov = 90;
        } else {
            maxFov = largestFovFor(verticalField, hfov, viewWidth, viewHeight);
            initialFov = (minFov + maxFov) * 0.5f;
            return;
        }
        maxFov = std::max(maxFov, smallestDefaultFov);
        return;
    case 1:
        maxFov = largestFovFor(verticalField, hfov, viewWidth, viewHeight);
        initialFov = (minFov + maxFov) * 0.4f;
        return;
    default:
        return;
    }
}

void PanoramaAlgorithm::computeYawLimits(float fov, float &maxYaw, float &minYaw,
                                         float &initialYaw) const
{
    switch (type) {
    case 2:
        maxYaw = 180;
        minYaw = -180;
        initialYaw = 0;
        return;
    case 0:
    case 1:
        maxYaw = std::max(std::min(180.0f, hfov - 180), -180.0f);
        minYaw = -180;
        initialYaw = (hfov - 360) / 2;
        return;
    case 3:
        flatAxisLimits(imageWidth, fov, maxYaw, minYaw, initialYaw);
        return;
    default:
        return;
    }
}

void PanoramaAlgorithm::computePitchLimits(float fov, float &maxPitch, float &minPitch,
                                           float &initialPitch) const
{
    switch (type) {
    case 2:
        maxPitch = 90;
        minPitch = -90;
        initialPitch = 0;
        return;
    case 0:
    case 1:
        maxPitch = std::min(aboveFov, 90.0f);
        minPitch = std::max(belowFov, -90.0f);
        if (minPitch > maxPitch)
            maxPitch = minPitch;
        initialPitch = (aboveFov + belowFov) / 2;
        return;
    case 3:
        // fov is the width of the view in image pixels.
        flatAxisLimits(imageHeight, fov * viewHeight / viewWidth, maxPitch, minPitch,
                       initialPitch);
        return;
    default:
        return;
    }
}
