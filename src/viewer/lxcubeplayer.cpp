/*
 * Draws a view of a cube panorama by sending rays through the screen and reading the cube face
 * they meet. Binding a panorama copies the strip into six separate faces and fixes the angle
 * limits; the output buffer may come before or after that, and the first view waits until both are
 * there. Requests for yaw, pitch and field are dropped when the resulting view does not fit the
 * limits. Drawing uses the stored angles and focal length and splits a row where it crosses a cube
 * edge. The mappings between picture, screen and angles rest on the same ray and face formulas, so
 * these have to change together.
 */
#include "viewer/lxcubeplayer.h"

#include "document/lxpanoinfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits are cut off at these exact values and later compared with ==. A quarter turn held as a
// float is 1.57079637, just above HalfPiD, so the cut yields HalfPiD itself and the comparison
// holds.
constexpr double TurnD = 6.283185307179586;
constexpr double PiD = 3.141592653589793;
constexpr double HalfPiD = 1.5707963267948966;
constexpr double Degree = PiD / 180;
constexpr double ThirtyDegrees = 0.5235987901687622;
constexpr double FallbackMargin = 0.013962634;   // 0.8 degree
// Exact face coordinates are computed at least this often along a row.
constexpr int RunLength = 32;
// Rows ahead whose face pixels a row asks for while it is drawn.
constexpr int PrefetchRows = 8;

// Brings an angle into one turn from zero up. fmod keeps the sign, hence the added turn: -1
// becomes 5.283. Infinite and NaN input becomes 0, so it cannot spread into the view.
double wrapTurnD(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    angle = std::fmod(angle, TurnD);
    if (angle < 0)
        angle += TurnD;
    return angle;
}

} // namespace

LxCubePlayer::LxCubePlayer() = default;

LxCubePlayer::~LxCubePlayer() = default;

void LxCubePlayer::setPanoInfo(LxPanoInfo *pano)
{
    if (!pano)
        return;

    if (pano == m_pano && limitsOf(*pano) == m_boundLimits && m_ready && m_faceSize > 0
        && retakeSameImage()) {
        // The same record again: re-apply its initial view.
        buildFaces();
        if (m_viewPending)
            applyInitialView();
        else
            reapplyInitialView();
        resizeItemArrays();
        return;
    }

    // The bound record again (its limits changed) keeps its image.
    m_ready = pano == m_pano ? retakeImage() : takePanorama(pano);
    m_boundLimits = limitsOf(*pano);
    m_viewPending = false;
    m_faceSize = 0;
    if (m_ready) {
        if (m_width == 6 * m_height) {
            m_verticalStrip = false;
            m_faceSize = m_height;
        } else if (m_height == 6 * m_width) {
            m_verticalStrip = true;
            m_faceSize = m_width;
        }
    }
    if (m_faceSize == 0) {
        // Not a 6:1 or 1:6 strip: nothing is drawn.
        m_ready = false;
        m_faces.clear();
        resizeItemArrays();
        return;
    }
    buildFaces();

    m_yawMin = std::max<double>(pano->minYawRadians(), 0);
    m_yawMax = std::min<double>(pano->maxYawRadians(), TurnD);
    // Pitch is positive below the horizon, elevation above it.
    m_elevMin = std::max<double>(-pano->maxPitchRadians(), -HalfPiD);
    m_elevMax = std::min<double>(-pano->minPitchRadians(), HalfPiD);
    const bool topOpen = m_elevMax == HalfPiD;
    const bool bottomOpen = m_elevMin == -HalfPiD;
    // setFov moves towards this elevation when it needs room. An end at a pole does not limit the
    // view, so with one open end the middle is that pole: limits of -30 and 90 degrees give 90,
    // not 30.
    if (topOpen && !bottomOpen)
        m_midElevation = HalfPiD;
    else if (bottomOpen && !topOpen)
        m_midElevation = -HalfPiD;
    else if (!topOpen && !bottomOpen)
        m_midElevation = (m_elevMax + m_elevMin) / 2;

    if (hasViewport())
        applyInitialView();
    else
        m_viewPending = true;
    resizeItemArrays();
}

// Copies the strip's faces one after the other into m_faces, so that drawing needs only the face
// size as stride, and fills the two lookup tables. The face size and the strip's orientation must
// be known by then.
void LxCubePlayer::buildFaces()
{
    const int F = m_faceSize;
    const size_t faceArea = size_t(F) * size_t(F);
    m_faces.resize(faceArea * 6);
    for (int face = 0; face < 6; ++face) {
        const int strip = stripFaceOf(face);
        const int originX = m_verticalStrip ? 0 : strip * F;
        const int originY = m_verticalStrip ? strip * F : 0;
        uint32_t *target = m_faces.data() + face * faceArea;
        for (int row = 0; row < F; ++row) {
            const uint32_t *source = m_pixels + size_t(originY + row) * size_t(m_stride) + originX;
            std::copy(source, source + F, target + size_t(row) * F);
        }
    }
    m_columnIndex.resize(size_t(F) + 1);
    m_rowOffset.resize(size_t(F) + 1);
    for (int i = 0; i < F; ++i) {
        m_columnIndex[size_t(i)] = i;
        m_rowOffset[size_t(i)] = i * F;
    }
    // Face borders repeat their last row and column instead of blending
    // with the neighbouring face.
    m_columnIndex[size_t(F)] = F - 1;
    m_rowOffset[size_t(F)] = (F - 1) * F;
}

// Both orders undo themselves (4 gives 5 and 5 gives 4, or 1 gives 4 and 4 gives 1), so project
// uses the same mapping to get from a strip position back to a buffer face.
int LxCubePlayer::stripFaceOf(int bufferFace) const
{
    // Faces 0 to 3 run round the horizon; 4 is below, 5 above. A 6:1 strip
    // keeps the top face before the bottom one; a 1:6 strip is reversed.
    if (m_verticalStrip)
        return 5 - bufferFace;
    static const int horizontal[6] = {0, 1, 2, 3, 5, 4};
    return horizontal[bufferFace];
}

// Depends on the viewport and the panorama, so it has to run again when either changes. It clears
// m_ready when no field will do; setOutputBuffer tries again at the next size.
void LxCubePlayer::applyViewportLimits()
{
    // The widest field whose corners the edge projection can handle.
    m_widestField = 0;
    for (int n = 75; n > 15; --n) {
        // n is half the field in degrees, tried from wide to narrow; w is the focal length for it,
        // a the half height and b the half width seen along the top edge. In a square viewport a
        // equals n and b stays below 45 degrees, so the first n with 90 - 2n >= -35.26 wins: 62, a
        // field of 124 degrees.
        const double w = 0.5 * m_outWidth / std::tan(n * Degree);
        const double a = std::atan(0.5 * m_outHeight / w);
        const double b = std::atan(0.5 * m_outWidth / std::sqrt(w * w + 0.25 * m_outHeight * m_outHeight));
        if (b <= PiD / 4 && HalfPiD - 2 * a >= -std::atan(1 / std::sqrt(2.0))) {
            m_widestField = 2 * n * Degree;
            break;
        }
    }
    if (m_widestField == 0)
        m_ready = false;
    m_fovMin = std::max<double>(m_pano->minFovRadians(), ThirtyDegrees);
    m_fovMax = std::min<double>({double(m_pano->maxFovRadians()), m_widestField, 2.6179938316345215});
}

// Tries the panorama's own view cut to the limits, then one in the middle of the limits, and
// clears m_ready when neither fits. A viewport must exist, as fits refuses without one.
void LxCubePlayer::applyInitialView()
{
    m_viewPending = false;
    applyViewportLimits();
    if (!m_ready)
        return;
    const double yaw = std::clamp(wrapTurnD(m_pano->yawRadians()), m_yawMin, m_yawMax);
    const double elevation = std::clamp<double>(-m_pano->pitchRadians(), m_elevMin, m_elevMax);
    const double fov = std::clamp<double>(m_pano->fovRadians(), m_fovMin, m_fovMax);
    // The cube's yaw runs against the public yaw, starting from half a turn: 30 degrees outside is
    // 150 inside. The same formula leads back.
    if (fits(wrapTurnD(PiD - yaw), elevation, fov)) {
        m_cubeYaw = wrapTurnD(PiD - yaw);
        m_elevation = elevation;
        storeView(fov);
    } else {
        const double cubeYaw = wrapTurnD(PiD - (m_yawMax + m_yawMin) / 2);
        // The field whose height fills the elevation band less a margin at each end. A band of 60
        // degrees leaves a half height of 29.2; at 800 by 400, tan 29.2 x 2 = 1.118, an angle of
        // 48.2, so the field is about 96 degrees before the limits apply.
        const double fallback = std::clamp(
            2 * std::atan(std::tan((m_elevMax - m_elevMin) * 0.5 - FallbackMargin) * m_outWidth / m_outHeight),
            m_fovMin, m_fovMax);
        if (!fits(cubeYaw, m_midElevation, fallback)) {
            m_ready = false;
            return;
        }
        m_cubeYaw = cubeYaw;
        m_elevation = m_midElevation;
        storeView(fallback);
    }
    reapplyInitialView();
}

void LxCubePlayer::setOutputBuffer(uint32_t *pixels, int width, int height)
{
    m_buffer = pixels;
    if (width == m_outWidth && height == m_outHeight)
        return;
    m_outWidth = std::max(0, width);
    m_outHeight = std::max(0, height);
    // An odd width leaves its last column untouched.
    m_usedWidth = m_outWidth % 2 != 0 ? m_outWidth - 1 : m_outWidth;
    if (!m_pano || m_faceSize == 0 || !hasViewport())
        return;
    // A strip that was bound holds usable faces: when it could not be shown,
    // that was the old viewport's doing, and the new one may do.
    if (m_viewPending || !m_ready) {
        m_ready = true;
        applyInitialView();
        return;
    }
    applyViewportLimits();
    storeView(std::clamp(m_fov, m_fovMin, m_fovMax));
}

// Distance of the screen plane from the eye in whole pixels: a width of 800 and a field of 90
// degrees give 400.5, cut to 400. It depends on the width, so a resize has to store the view anew.
double LxCubePlayer::focalFor(double fov) const
{
    return std::trunc(0.5 + 0.5 * m_outWidth / std::tan(fov / 2));
}

double LxCubePlayer::halfHeightFor(double fov) const
{
    return std::atan(std::tan(fov / 2) * m_outHeight / m_outWidth);
}

// The field and its focal length must change together: rays and projection read only m_focal, the
// fit tests and the view report only m_fov.
void LxCubePlayer::storeView(double fov)
{
    m_fov = fov;
    m_focal = focalFor(fov);
}

// Tests the edges of the view straight out from its centre, not its corners. An edge at a pole is
// no limit. At yaw 10 with a field of 60 degrees the left edge wraps to 340 and the right one is
// 40; such a view across zero passes only when the limits span the full turn.
bool LxCubePlayer::fits(double cubeYaw, double elevation, double fov) const
{
    if (!m_ready || !hasViewport())
        return false;
    const double yaw = wrapTurnD(PiD - cubeYaw);
    const double halfHeight = halfHeightFor(fov);
    const double right = wrapTurnD(yaw + fov / 2);
    const double left = wrapTurnD(yaw - fov / 2);
    return (m_elevMax > elevation + halfHeight || m_elevMax == HalfPiD)
        && (m_elevMin < elevation - halfHeight || m_elevMin == -HalfPiD)
        && m_yawMin < left && m_yawMax > right
        && (right > left || m_yawMax - m_yawMin == TurnD);
}

void LxCubePlayer::setYaw(float yaw, bool)
{
    if (!m_ready)
        return;
    const double cubeYaw = wrapTurnD(PiD - double(yaw));
    if (cubeYaw != m_cubeYaw && fits(cubeYaw, m_elevation, m_fov))
        m_cubeYaw = cubeYaw;
}

float LxCubePlayer::yaw() const
{
    return m_ready ? static_cast<float>(wrapTurnD(PiD - m_cubeYaw)) : 0.0f;
}

// Clamping does not stop the view at a limit, since its half height needs room as well: with a top
// limit of 40 degrees and a half height of 20, a request for elevation 30 fails the test and the
// old pitch stays.
void LxCubePlayer::setPitch(float pitch)
{
    double elevation = -double(pitch);
    if (elevation == m_elevation || !m_ready)
        return;
    elevation = std::clamp(elevation, m_elevMin, m_elevMax);
    if (fits(m_cubeYaw, elevation, m_fov))
        m_elevation = elevation;
}

void LxCubePlayer::setFov(float value)
{
    if (double(value) == m_fov || !m_ready)
        return;
    const double fov = std::clamp<double>(value, m_fovMin, m_fovMax);
    if (fits(m_cubeYaw, m_elevation, fov)) {
        storeView(fov);
        return;
    }
    // Make room by moving towards the middle of the allowed band.
    const double growth = 2 * (halfHeightFor(fov) - halfHeightFor(m_fov));
    double elevation = m_elevation;
    if (elevation > m_midElevation)
        elevation -= growth;
    else if (elevation < m_midElevation)
        elevation += growth;
    if (fits(m_cubeYaw, elevation, fov)) {
        m_elevation = elevation;
        storeView(fov);
    }
}

// Turns a screen offset by the elevation and then by the cube yaw. The ray is not of unit length,
// as only the ratios and signs of its components are used. With both angles 0 the centre gives (0,
// 0, focal), on face 2.
LxCubePlayer::Ray LxCubePlayer::screenRay(double x, double y) const
{
    // x to the right of the centre column, y above the centre row.
    const double cosE = std::cos(m_elevation);
    const double sinE = std::sin(m_elevation);
    const double forward = m_focal * cosE - y * sinE;
    const double cosC = std::cos(m_cubeYaw);
    const double sinC = std::sin(m_cubeYaw);
    return {y * cosE + m_focal * sinE, forward * sinC - x * cosC, forward * cosC + x * sinC};
}

int LxCubePlayer::faceOf(const Ray &ray)
{
    const double ax = std::fabs(ray.X);
    const double ay = std::fabs(ray.Y);
    const double az = std::fabs(ray.Z);
    if (az >= ax && az >= ay)
        return ray.Z >= 0 ? 2 : 0;
    if (ax > ay)
        return ray.X > 0 ? 5 : 4;
    return ray.Y >= 0 ? 1 : 3;
}

void LxCubePlayer::faceCoordinates(int face, const Ray &ray, double *u, double *v) const
{
    // Half a face in 8.8 units. On the face the ratios run from -1 to 1, so a coordinate spans 0
    // to 2h before half a pixel (128) is taken off. For a face of 1024, h is 131072 and the middle
    // becomes 130944, which is pixel 511.5.
    const double h = m_faceSize * 128.0;
    switch (face) {
    case 2:
        *u = h - h * ray.Y / ray.Z;
        *v = h - h * ray.X / ray.Z;
        break;
    case 0:
        *u = h - h * ray.Y / ray.Z;
        *v = h + h * ray.X / ray.Z;
        break;
    case 1:
        *u = h + h * ray.Z / ray.Y;
        *v = h - h * ray.X / ray.Y;
        break;
    case 3:
        *u = h + h * ray.Z / ray.Y;
        *v = h + h * ray.X / ray.Y;
        break;
    case 5:
        *u = h + h * ray.Y / ray.X;
        *v = h - h * ray.Z / ray.X;
        break;
    default:
        *u = h - h * ray.Y / ray.X;
        *v = h - h * ray.Z / ray.X;
        break;
    }
    // Far outside the face only where a run ends past its edge; keep the
    // values in range of the integer steps.
    *u = std::clamp(*u - 128, -double(1 << 28), double(1 << 28));
    *v = std::clamp(*v - 128, -double(1 << 28), double(1 << 28));
}

// Writes only its own row of m_buffer and changes no member, so the rows do not depend on the
// order they are drawn in. Coordinates are exact at the ends of runs of up to RunLength columns
// and stepped in integers between.
void LxCubePlayer::fillRow(int row) const
{
    const int halfW = m_outWidth / 2;
    const double y = (m_outHeight / 2) - row;
    const Ray start = screenRay(-halfW, y);
    const Ray step = screenRay(1 - halfW, y);
    const double dY = step.Y - start.Y;
    const double dZ = step.Z - start.Z;
    // The ray of the first column some rows further down, where the rows
    // drawn next will read.
    const Ray below = screenRay(-halfW, y - PrefetchRows);

    // Along a row the ray's up component is constant and the others change
    // linearly, so the row meets a cube edge where two components are equal
    // in size. Those columns split the row into one run per face.
    double cuts[8];
    // Six equations are solved below, so the array cannot overflow. A cut where the third
    // component is the largest is no cube edge; it just splits a run on one face in two.
    int cutCount = 0;
    const auto addCut = [&](double numerator, double denominator) {
        if (denominator == 0)
            return;
        const double column = numerator / denominator;
        if (column > 0 && column < m_usedWidth)
            cuts[cutCount++] = column;
    };
    addCut(start.Z - start.Y, dY - dZ);     // Y = Z
    addCut(-start.Z - start.Y, dY + dZ);    // Y = -Z
    addCut(start.X - start.Y, dY);          // Y = X
    addCut(-start.X - start.Y, dY);         // Y = -X
    addCut(start.X - start.Z, dZ);          // Z = X
    addCut(-start.X - start.Z, dZ);         // Z = -X
    std::sort(cuts, cuts + cutCount);

    const size_t faceArea = size_t(m_faceSize) * size_t(m_faceSize);
    const int limit = m_faceSize * 256 - 1;
    // For a face of 1024 this is 261888: a coordinate below it lies in pixel 1022 at most, so the
    // next pixel still exists.
    const int inner = (m_faceSize - 1) * 256;
    uint32_t *out = m_buffer + size_t(row) * size_t(m_outWidth);
    int column = 0;
    for (int c = 0; c <= cutCount && column < m_usedWidth; ++c) {
        // The first whole column at or past the cut opens the next segment: a cut at 10.3 ends
        // this one before column 11. Two cuts within the same column give an empty segment, which
        // is skipped.
        const int segmentEnd = c < cutCount ? std::min(m_usedWidth, static_cast<int>(std::ceil(cuts[c])))
                                            : m_usedWidth;
        if (segmentEnd <= column)
            continue;
        // The face is chosen at the segment's middle, since at its ends rounding could pick the
        // neighbour.
        const double middle = 0.5 * (column + segmentEnd - 1);
        const int face = faceOf({start.X, start.Y + middle * dY, start.Z + middle * dZ});
        const uint32_t *pixels = m_faces.data() + size_t(face) * faceArea;
        double u0 = 0;
        double v0 = 0;
        faceCoordinates(face, {start.X, start.Y + column * dY, start.Z + column * dZ}, &u0, &v0);
        int u = static_cast<int>(u0);
        int v = static_cast<int>(v0);
        while (column < segmentEnd) {
            const int runEnd = std::min(column + RunLength, segmentEnd);
            double u1 = 0;
            double v1 = 0;
            faceCoordinates(face, {start.X, start.Y + runEnd * dY, start.Z + runEnd * dZ}, &u1, &v1);
            const int length = runEnd - column;
            // Integer division drops less than one unit a step, about 31 / 256 of a pixel at most
            // over a run. Taking the exact end values after the run keeps this from adding up.
            const int du = (static_cast<int>(u1) - u) / length;
            const int dv = (static_cast<int>(v1) - v) / length;
            const int uEnd = u + du * (length - 1);
            const int vEnd = v + dv * (length - 1);
            if (std::min({u, uEnd, v, vEnd}) >= 0 && std::max({u, uEnd, v, vEnd}) < inner) {
                // Inside the face with room for the right and lower
                // neighbours: no holding at the borders.
                const size_t stride = size_t(m_faceSize);
                // The face pixels the same columns read some rows further
                // down are asked for early: on the faces around the horizon
                // those are face rows below, looking up or down they lie in
                // any direction.
                double ua = 0;
                double va = 0;
                faceCoordinates(face, {below.X, below.Y + column * dY, below.Z + column * dZ}, &ua, &va);
                // A byte distance from the pixel being read, fixed for the run. As an unsigned
                // integer a negative distance wraps and still adds up right, and no pointer
                // outside the faces is formed; a prefetch of an unmapped address does not fault.
                const uintptr_t ahead = uintptr_t(
                    ((intptr_t(va) >> 8) - (v >> 8)) * intptr_t(stride) + (intptr_t(ua) >> 8) - (u >> 8))
                    * sizeof(uint32_t);
                for (; column < runEnd; ++column) {
                    const uint32_t *p = pixels + size_t(v >> 8) * stride + size_t(u >> 8);
#ifdef __SSE2__
                    _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(p) + ahead), _MM_HINT_T0);
#endif
                    out[column] = blendAt(p, stride, uint32_t(u & 255), uint32_t(v & 255));
                    u += du;
                    v += dv;
                }
            }
            // Does nothing when the loop above has drawn the run. Here the coordinates are held to
            // the face, so r + 1 and col + 1 reach at most the extra last entry of the tables.
            for (; column < runEnd; ++column) {
                const int uc = std::clamp(u, 0, limit);
                const int vc = std::clamp(v, 0, limit);
                const int col = uc >> 8;
                const int r = vc >> 8;
                const uint32_t *r0 = pixels + m_rowOffset[size_t(r)];
                const uint32_t *r1 = pixels + m_rowOffset[size_t(r) + 1];
                const int c0 = m_columnIndex[size_t(col)];
                const int c1 = m_columnIndex[size_t(col) + 1];
                out[column] = blend(r0[c0], r0[c1], r1[c0], r1[c1], uint32_t(uc & 255), uint32_t(vc & 255));
                u += du;
                v += dv;
            }
            u = static_cast<int>(u1);
            v = static_cast<int>(v1);
        }
    }
}

bool LxCubePlayer::hasView() const
{
    return m_pano && m_ready && hasViewport() && m_faceSize > 0 && !m_viewPending;
}

bool LxCubePlayer::render()
{
    if (!hasView() || !m_buffer)
        return false;
    forEachRowBand(m_outHeight, [this](int first, int end) {
        for (int row = first; row < end; ++row)
            fillRow(row);
    });
    m_invalid = false;
    const double toDegrees = 180.0 / PiD;
    // The report counts yaw from half a turn, so a yaw of 180 degrees is sent as 0.
    sendViewReport(roundAway((yaw() - PiD) * toDegrees), roundAway(pitch() * toDegrees),
               roundAway(m_fov * toDegrees));
    updateItemPositions();
    return true;
}

// Finds the screen position of a picture point, the reverse of pointOfRay. The outputs are written
// only on success; a point behind the viewer or outside the viewport fails, as does one on screen
// row or column 0.
bool LxCubePlayer::project(double imageX, double imageY, double *x, double *y) const
{
    if (m_faceSize == 0 || !hasViewport())
        return false;
    const int F = m_faceSize;
    if (!(imageX >= 0 && imageY >= 0 && imageX < m_width && imageY < m_height))
        return false;
    // The strip point, taken at its pixel's centre, on its face.
    const int strip = static_cast<int>(m_verticalStrip ? imageY / F : imageX / F);
    const double fu = (m_verticalStrip ? imageX : imageX - strip * F) + 0.5;
    const double fv = (m_verticalStrip ? imageY - strip * F : imageY) + 0.5;
    const double s = 2 * fu / F - 1;
    const double t = 2 * fv / F - 1;
    Ray ray;
    // Each ray solves faceCoordinates for its face with the leading component set to 1 or -1. On
    // face 2, Y = -s turns h - h * Y / Z into h + h * s.
    switch (m_verticalStrip ? 5 - strip : stripFaceOf(strip)) {
    case 2:
        ray = {-t, -s, 1};
        break;
    case 0:
        ray = {-t, s, -1};
        break;
    case 1:
        ray = {-t, 1, s};
        break;
    case 3:
        ray = {-t, -1, -s};
        break;
    case 5:
        ray = {1, s, -t};
        break;
    default:
        ray = {-1, s, t};
        break;
    }
    const double cosE = std::cos(m_elevation);
    const double sinE = std::sin(m_elevation);
    const double cosC = std::cos(m_cubeYaw);
    const double sinC = std::sin(m_cubeYaw);
    // Dot product of the ray with the view's axis; the two below take its right and up directions.
    // Together they undo the rotation of screenRay. Depth must be positive before it is divided
    // by.
    const double depth = ray.X * sinE + ray.Y * cosE * sinC + ray.Z * cosE * cosC;
    if (!(depth > 0))
        return false;
    const double right = -ray.Y * cosC + ray.Z * sinC;
    const double up = ray.X * cosE - ray.Y * sinE * sinC - ray.Z * sinE * cosC;
    const double sx = std::floor(m_focal * right / depth + 0.5) + m_outWidth / 2;
    const double sy = std::floor((m_outHeight / 2) - m_focal * up / depth + 0.5);
    if (!(sx > 0 && sx < m_outWidth && sy > 0 && sy < m_outHeight))
        return false;
    *x = sx;
    *y = sy;
    return true;
}

void LxCubePlayer::updateItemPositions()
{
    placeItems(QPoint(10000, 10000));
}

QPoint LxCubePlayer::pointOfRay(const Ray &ray) const
{
    const int face = faceOf(ray);
    double u = 0;
    double v = 0;
    faceCoordinates(face, ray, &u, &v);
    // Pixel centres lie at whole multiples of 256, so half is added to round. A ray on the face's
    // far edge gives F * 256 - 128, which rounds to F and is clamped to F - 1.
    const int F = m_faceSize;
    // The pixel whose sample the fill shows there.
    const int column = std::clamp(static_cast<int>(std::floor(u / 256 + 0.5)), 0, F - 1);
    const int row = std::clamp(static_cast<int>(std::floor(v / 256 + 0.5)), 0, F - 1);
    const int strip = stripFaceOf(face);
    return m_verticalStrip ? QPoint(column, strip * F + row) : QPoint(strip * F + column, row);
}

// Needs a bound panorama with faces, but no viewport. pitchDeg is positive above the horizon here
// and in screenToPano, the opposite of setPitch and pitch().
bool LxCubePlayer::imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const
{
    if (!m_pano || m_faceSize <= 0 || !std::isfinite(yawDeg) || !std::isfinite(pitchDeg))
        return false;
    const double yaw = yawDeg * Degree;
    const double pitch = pitchDeg * Degree;
    // The ray screenToPano reads these two angles from.
    *point = pointOfRay({std::sin(pitch), std::cos(pitch) * std::sin(yaw), -std::cos(pitch) * std::cos(yaw)});
    return true;
}

void LxCubePlayer::screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                                float *pitchDeg)
{
    if (!hasView())
        return;
    const Ray ray = screenRay(x - m_outWidth / 2, (m_outHeight / 2) - y);
    const QPoint point = pointOfRay(ray);
    *imageX = point.x();
    *imageY = point.y();
    const double yaw = wrapTurnD(std::atan2(ray.Y, -ray.Z));
    *yawDeg = static_cast<float>(yaw * 180 / PiD);
    *pitchDeg = static_cast<float>(std::atan2(ray.X, std::hypot(ray.Y, ray.Z)) * 180 / PiD);
    updateItemPositions();
}
