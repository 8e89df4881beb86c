/*
 * Keeps the current view as yaw, elevation and field, with the focal length and half height
 * derived from the field. Binding a panorama takes its image first; the subclass then sets limits
 * and an initial view, which waits in m_viewPending until an output size exists. seekYaw and
 * setFov store a new value only after the subclass's fits() accepts it. render() draws through the
 * subclass's fill(), then reports the view and places the items.
 */
#include "viewer/lxspanplayer.h"

#include "document/lxpanoinfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Seeking turns the view in steps this small.
constexpr float YawSeekStep = 0.00015707963f;   // pi / 20000
// A full turn in seek steps: no search needs more.
constexpr int MaxSeekSteps = 40001;

} // namespace

LxSpanPlayer::LxSpanPlayer() = default;

void LxSpanPlayer::setOutputBuffer(uint32_t *pixels, int width, int height)
{
    m_buffer = pixels;
    if (width == m_outWidth && height == m_outHeight)
        return;
    m_outWidth = std::max(0, width);
    m_outHeight = std::max(0, height);
    // Must precede applyInitialView(), whose fits() reads the filler's spans for the new size.
    m_filler.setViewport(m_outWidth, m_outHeight, m_unitScale);
    if (!m_pano || !m_ready || m_turnWidth == 0 || !hasViewport())
        return;
    if (m_viewPending) {
        m_viewPending = false;
        applyInitialView();
    } else {
        // The same field over a new size: the focal length follows.
        const ViewGeometry view = geometryFor(m_fov);
        m_focal = view.focal;
        m_halfHeight = view.halfHeight;
    }
}

bool LxSpanPlayer::rebindSame(LxPanoInfo *pano)
{
    // The image is retaken last, only once the record, its limits and the earlier binding all
    // match.
    if (pano != m_pano || limitsOf(*pano) != m_boundLimits || !m_ready || m_turnWidth == 0
        || !retakeSameImage())
        return false;
    m_filler.setImage(m_pixels, m_width, m_height, m_stride, m_turnWidth);
    if (m_viewPending) {
        m_viewPending = false;
        applyInitialView();
    } else {
        reapplyInitialView();
    }
    return true;
}

bool LxSpanPlayer::takeSpanPanorama(LxPanoInfo *pano)
{
    // The bound record again (its limits changed) keeps its image.
    m_ready = pano == m_pano ? retakeImage() : takePanorama(pano);
    m_boundLimits = limitsOf(*pano);
    // Zero keeps canDraw() false until the subclass has worked out the width of a turn.
    m_turnWidth = 0;
    m_viewPending = false;
    m_hfov = pano->hfovRadians();
    // Written as a negation so that a NaN field is refused as well as zero or less.
    if (!(m_hfov > 0))
        m_ready = false;
    return m_ready;
}

void LxSpanPlayer::setYawMax(float value)
{
    m_yawMax = std::clamp(value, 0.0f, TwoPi);
}

void LxSpanPlayer::setYawMin(float value)
{
    m_yawMin = std::clamp(value, 0.0f, TwoPi);
}

// Takes an elevation, positive upwards: the sphere's setPanoInfo passes the negated minimum pitch
// here.
void LxSpanPlayer::setPitchMax(float value)
{
    m_elevMax = std::min(value, HalfPi);
}

void LxSpanPlayer::setPitchMin(float value)
{
    m_elevMin = std::max(value, -HalfPi);
}

void LxSpanPlayer::setFovMax(float value)
{
    // Reads the yaw limits, so both must be set first. A 90 degree range allows a field of 89
    // degrees; a full turn is capped at 150.
    m_fovMax = std::min({value, m_yawMax - m_yawMin - OneDegree, 2.6179938f});
}

void LxSpanPlayer::setFovMin(float value)
{
    m_fovMin = std::max(value, 0.17453292f);
}

void LxSpanPlayer::seekYaw(float yaw, bool seek)
{
    if (!m_ready)
        return;
    float candidate = wrapTurn(yaw);
    const float middle = (m_yawMax + m_yawMin) / 2;
    const bool upwards = middle > candidate;
    const ViewGeometry view{m_focal, m_halfHeight};
    for (int step = 0; step < MaxSeekSteps; ++step) {
        if (candidate == m_yaw)
            return;
        if (fits(candidate, m_elevation, view)) {
            m_yaw = candidate;
            return;
        }
        if (!seek)
            return;
        // Seeking ends, with the yaw kept, once the candidate has passed the
        // middle of the yaw range without finding a view that fits.
        const bool up = middle > candidate;
        if (up != upwards)
            return;
        candidate += up ? YawSeekStep : -YawSeekStep;
    }
}

void LxSpanPlayer::storeElevation(float elevation)
{
    // Sine and cosine are stored along with the angle because the fill reads them instead of
    // m_elevation.
    m_elevation = elevation;
    m_cosE = std::cos(elevation);
    m_sinE = std::sin(elevation);
}

void LxSpanPlayer::storeView(float fov, const ViewGeometry &view)
{
    m_fov = fov;
    m_focal = view.focal;
    m_halfHeight = view.halfHeight;
}

void LxSpanPlayer::setFov(float fov)
{
    if (fov == m_fov || !m_ready)
        return;
    if (fov > m_fovMax || fov < m_fovMin) {
        fov = fov > m_fovMax ? m_fovMax : m_fovMin;
        const ViewGeometry view = geometryFor(fov);
        // A field beyond the limits is tried only at the present elevation; if the limit itself
        // doesn't fit, the old view stays.
        if (fits(m_yaw, m_elevation, view))
            storeView(fov, view);
        return;
    }
    const ViewGeometry view = geometryFor(fov);
    float elevation = m_elevation;
    if (!fits(m_yaw, elevation, view)) {
        // Make room by moving towards the middle of the allowed band.
        const float growth = 2 * (view.halfHeight - m_halfHeight);
        if (elevation > m_midElevation)
            elevation -= growth;
        else if (elevation < m_midElevation)
            elevation += growth;
        if (!fits(m_yaw, elevation, view))
            return;
    }
    storeView(fov, view);
    storeElevation(elevation);
}

bool LxSpanPlayer::render()
{
    if (!canDraw() || !m_buffer)
        return false;
    fill();
    m_invalid = false;
    const double toDegrees = 180.0 / Pi;
    // A stored yaw of pi is reported as 0, and elevation changes sign to become pitch.
    sendViewReport(roundAway((m_yaw - Pi) * toDegrees), roundAway(-m_elevation * toDegrees),
               roundAway(m_fov * toDegrees));
    updateItemPositions();
    return true;
}

double LxSpanPlayer::projectionElevation() const
{
    // The float sine rounds to 1 slightly before the pole too. Stepping back a degree keeps the
    // cosine that projectDirection divides by away from zero.
    if (m_sinE == 1.0f)
        return double(m_elevation) - OneDegree;
    if (m_sinE == -1.0f)
        return double(m_elevation) + OneDegree;
    return m_elevation;
}

void LxSpanPlayer::screenRay(int x, int y, double *A, double *B) const
{
    const double elevation = projectionElevation();
    const double dx = x - (m_outWidth / 2);
    const double up = (m_outHeight / 2) - y;
    const double forward = m_focal * std::cos(elevation) - up * std::sin(elevation);
    const double vertical = m_focal * std::sin(elevation) + up * std::cos(elevation);
    const double turn = 2.0 * Pi;
    // fmod keeps the sign of its dividend, so -0.1 stays negative and needs a turn added.
    double yaw = std::fmod(std::atan2(dx, forward) + m_yaw, turn);
    if (yaw < 0)
        yaw += turn;
    *A = yaw;
    *B = std::atan2(vertical, std::sqrt(dx * dx + forward * forward));
}

void LxSpanPlayer::updateItemPositions()
{
    placeItems(QPoint(m_outWidth + 10000, m_outHeight + 10000));
}

int LxSpanPlayer::reduceToTurn(int64_t position) const
{
    // With N = 1000 a turn is 256000, and position -256 becomes 255744.
    const int64_t turn = int64_t(m_turnWidth) * 256;
    position %= turn;
    if (position < 0)
        position += turn;
    return static_cast<int>(position);
}

LxSpanPlayer::RowRay LxSpanPlayer::rowRay(int row, float cosE, float sinE, float focal) const
{
    // Rows are taken at their centres: at height 600, row 299 gives 0.5 and row 300 gives -0.5.
    const double up = (m_outHeight / 2) - 0.5 - row;
    return {static_cast<int64_t>(m_unitScale * (double(focal) * cosE - up * sinE)),
            static_cast<int64_t>(m_unitScale * (double(focal) * sinE + up * cosE))};
}

int LxSpanPlayer::wrapColumn(int position) const
{
    // The shift rounds down, so -1 becomes column -1 and then N - 1. Only one turn is corrected,
    // so the input must lie within a turn of the range.
    int col = position >> 8;
    if (col < 0)
        col += m_turnWidth;
    else if (col >= m_turnWidth)
        col -= m_turnWidth;
    return col;
}

bool LxSpanPlayer::projectDirection(double delta, double phi, double *x, double *y) const
{
    const double elevation = projectionElevation();
    const double cosE = std::cos(elevation);
    const double sinE = std::sin(elevation);
    // Cosine of the angle between the direction and the view axis; zero or less has no point on
    // the screen plane.
    const double z = std::cos(phi) * cosE * std::cos(delta) + std::sin(phi) * sinE;
    if (!(z > 0))
        return false;
    // Undoes screenRay: F scales the direction to reach the screen plane. Looking along the axis,
    // z is 1 and F the focal length, which lands on the centre.
    const double F = m_focal / z;
    // The nearest pixel whose corner screenToPano reads.
    *x = std::floor(F * std::cos(phi) * std::sin(delta) + (m_outWidth / 2) + 0.5);
    *y = std::floor((m_outHeight / 2) - (F * std::sin(phi) - m_focal * sinE) / cosE + 0.5);
    return std::fabs(*x) < 1e6 && std::fabs(*y) < 1e6;
}
