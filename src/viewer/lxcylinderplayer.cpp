/*
 * Draws a view of a cylindrical panorama, whole or partial, by giving a span filler the picture
 * column and row of its rays. Binding sets the pitch limits, works out horizon, scales and angle
 * table from the picture, and last chooses the initial view or leaves it pending until there is a
 * viewport. A view is tested on its top and bottom screen rows with the same sampler that draws,
 * so that test and fill agree.
 */
#include "viewer/lxcylinderplayer.h"

#include "document/lxpanoinfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Turn widths above this would overflow the 8.8 column arithmetic.
constexpr int MaxTurnWidth = 1 << 22;
constexpr float FallbackMargin = 0.013962634f;   // 0.8 degree
constexpr float NarrowestField = 0.31415927f;    // 18 degrees

} // namespace

// Gives picture positions for one screen row, along which d and v are constant. It borrows the
// filler and the angle table, so it must not be kept across a call of setImageSize.
struct LxCylinderPlayer::RowSampler
{
    const LxSpanFiller *filler;
    const int *back;
    int64_t d;
    int64_t v;      // |upward component|
    bool upward;
    double scale;   // 8.8 rows per unit of tangent
    int horizon;    // 8.8 row of the horizon

    LxSpanFiller::Sample sample(int64_t x, int64_t x4096) const
    {
        // The table slot for x / (d + x) in 4096 parts holds the angle whose tangent is x / d:
        // with x equal to d that is slot 2048, 45 degrees.
        const int h = back[LxSpanFiller::quotient(x4096, d + x)];
        const int64_t r = filler->distance(d, x, x4096);
        // v over the distance is the tangent of the ray's elevation, and scale turns it into 8.8
        // rows. Picture rows count downwards, so an upward ray is taken off the horizon.
        const int64_t t = static_cast<int64_t>(4096.0 * double(v) * scale / double(r) + 0.5) >> 12;
        const int64_t w = upward ? horizon - t : horizon + t;
        return {h, static_cast<int>(std::clamp<int64_t>(w, -(int64_t(1) << 30), int64_t(1) << 30))};
    }

    void samples(const int64_t *xs, const int64_t *x4096s, LxSpanFiller::Sample *out, size_t n) const
    {
        for (size_t i = 0; i < n; ++i)
            out[i] = sample(xs[i], x4096s[i]);
    }

    // A cylinder has no poles: straight steps serve every segment.
    int64_t denseLimit(int64_t) const { return 0; }
};

LxCylinderPlayer::LxCylinderPlayer() = default;

LxCylinderPlayer::~LxCylinderPlayer() = default;

void LxCylinderPlayer::setPanoInfo(LxPanoInfo *pano)
{
    if (!pano)
        return;

    if (rebindSame(pano))
        return;
    if (takeSpanPanorama(pano)) {
        // Pitch is positive below the horizon, elevation above it, so the ends swap: pitch from
        // -20 to 50 is elevation from -50 to 20. Both must be set before setImageSize, which
        // narrows them to the picture.
        setPitchMax(-pano->minPitchRadians());
        setPitchMin(-pano->maxPitchRadians());
        setImageSize(m_width, m_height);
    }
    if (m_turnWidth == 0) {
        m_ready = false;
        resizeItemArrays();
        return;
    }

    const float a = m_pixelsPerRadian;
    // The higher elevation gives the smaller row. With 1000 pixels per radian, the horizon at row
    // 500 and a limit of 0.3 radian, 500.5 - 309.3 is cut to 191, which makes m_rowMin 190.
    m_rowMin = std::max(static_cast<int>(0.5f + m_horizon - a * std::tan(m_elevMax)) - 1, 0);
    m_rowMax = std::min(static_cast<int>(0.5f + m_horizon - a * std::tan(m_elevMin)) - 1, m_height);
    setYawMax(pano->maxYawRadians());
    setYawMin(pano->minYawRadians());
    m_colMin = static_cast<int>(m_turnWidth * m_yawMin / TwoPi + 0.5f);
    m_colMax = std::min(static_cast<int>(m_turnWidth * m_yawMax / TwoPi + 0.5f), m_width);
    setFovMax(pano->maxFovRadians());
    setFovMin(pano->minFovRadians());

    if (hasViewport())
        applyInitialView();
    else
        m_viewPending = true;
    // The items are projected by the next render.
    resizeItemArrays();
}

void LxCylinderPlayer::setImageSize(int width, int height)
{
    m_pixelsPerRadian = width / m_hfov;
    // Width in pixels of a full turn: 2000 pixels over half a turn give 4000. The test is a
    // negated one so that NaN fails it too; the zero turn width it leaves makes setPanoInfo clear
    // m_ready.
    const double turn = static_cast<double>(TwoPi) * m_pixelsPerRadian + 0.5;
    if (!(turn >= 2 && turn <= MaxTurnWidth)) {
        m_turnWidth = 0;
        return;
    }
    const float a = m_pixelsPerRadian;
    m_turnWidth = static_cast<int>(turn);
    m_yawScale = a * 256.0;
    m_scale = m_turnWidth * 256.0 / TwoPi;
    // The field above the horizon comes from the project file. At a right
    // angle or beyond the cylinder has no top; near it the horizon lies so
    // far off the picture that the 8.8 row arithmetic overflows. It is held
    // below the angle that puts the horizon MaxTurnWidth rows away.
    const float steepest = std::min(static_cast<float>(std::atan(MaxTurnWidth / double(a))),
                                    std::nextafter(HalfPi, 0.0f));
    // With 1000 pixels per radian, a height of 1000 and a tangent of 0.5 here, the horizon comes
    // out at row 500, m_topAngle at 26.6 degrees and m_imageField at 53.1.
    const float above = std::clamp(m_pano->vfovRadians(), -steepest, steepest);
    m_topAngle = std::atan(height / a - std::tan(above));
    // Pixels from the top edge to the horizon, a x tan(topAngle), taken
    // from the bottom edge for precision.
    const double horizon = height - double(a) * std::tan(double(above));
    m_imageField = m_topAngle - std::atan((horizon - height) / a);
    m_sphereRows = 2 * std::max(std::abs(static_cast<int>(horizon - height)),
                                std::abs(static_cast<int>(horizon)));
    // The horizon is drawn where the picture has it, also when it lies in the
    // picture's upper half.
    m_horizon = horizon;
    m_horizonRow = static_cast<int>(std::lround(horizon));
    m_unitScale = 262144.0 / std::max(m_sphereRows, m_turnWidth);

    // Entry k holds half a turn less the angle with tangent k / (4096 - k), in 8.8 columns; the
    // last entry is set to a right angle, as its division would be by zero. For a turn of 4000
    // columns entry 0 is 512000 and entry 2048 is 384000.
    m_back.resize(4097);
    for (int k = 0; k <= 4096; ++k) {
        const double angle = k < 4096 ? std::atan(k / double(4096 - k)) : double(Pi) / 2;
        m_back[static_cast<size_t>(k)] = m_turnWidth * 128 - static_cast<int>(angle * m_scale + 0.5);
    }
    m_filler.setImage(m_pixels, width, height, m_stride, m_turnWidth);
    m_filler.setViewport(m_outWidth, m_outHeight, m_unitScale);

    m_elevMax = std::min(m_elevMax, m_topAngle);
    m_elevMin = std::max(m_elevMin, m_topAngle - m_imageField);
    m_midElevation = (m_elevMax + m_elevMin) / 2;
}

LxSpanPlayer::ViewGeometry LxCylinderPlayer::geometryFor(float fov) const
{
    ViewGeometry view;
    if (!hasViewport())
        return view;
    const float t = std::tan(fov / 2);
    view.halfHeight = std::atan(t * m_outHeight / m_outWidth);
    view.focal = m_outWidth * 0.5f / t;
    return view;
}

void LxCylinderPlayer::applyInitialView()
{
    m_viewPending = false;
    initialView(m_pano->yawRadians(), m_pano->pitchRadians(), m_pano->fovRadians());
    reapplyInitialView();
}

// Tries the wanted view, then the middle of the picture with a field that fits, and clears m_ready
// when that fails too. The last values are stored in either case, so m_ready has to be read before
// they are relied on.
void LxCylinderPlayer::initialView(float yaw, float pitch, float fov)
{
    yaw = wrapTurn(yaw);
    fov = std::min(std::max(fov, m_fovMin), m_fovMax);
    ViewGeometry view = geometryFor(fov);
    float elevation = -pitch;
    if (elevation + view.halfHeight > m_elevMax || elevation - view.halfHeight < m_elevMin)
        elevation = m_midElevation;
    if (!fits(yaw, elevation, view)) {
        // A field that the usable elevation band can hold, looking at the
        // middle of the picture.
        elevation = m_midElevation;
        const float top = std::min(m_elevMax, m_topAngle);
        const float bottom = std::max(m_elevMin, m_topAngle - m_imageField);
        const float halfTarget = 0.5f * std::fabs(top - bottom) - FallbackMargin;
        // A band of 40 degrees less the margins leaves a half height of 19.2; at 800 by 600 that
        // makes a field of about 49.8 degrees.
        const float fitted = 2 * std::atan(std::tan(halfTarget) * m_outWidth / m_outHeight);
        if (fitted <= m_fovMax) {
            // A band too low for the panorama's own minimum field lowers that minimum, but below
            // NarrowestField the picture is not shown.
            if (fitted < NarrowestField)
                m_ready = false;
            else if (fitted < m_fovMin)
                m_fovMin = NarrowestField;
            fov = fitted;
        } else {
            fov = m_fovMax;
        }
        view = geometryFor(fov);
        if (2 * view.halfHeight > m_elevMax - m_elevMin) {
            m_ready = false;
        } else if (!(m_rowMin < m_horizonRow && m_rowMax >= m_horizonRow - 1)) {
            fov = NarrowestField;
            view = geometryFor(fov);
        }
        if (fov >= TwoPi * (m_colMax - m_colMin) / m_turnWidth)
            m_ready = false;
        yaw = TwoPi * (m_colMax + m_colMin) / m_turnWidth * 0.5f;
        if (!fits(yaw, elevation, view))
            m_ready = false;
    }
    m_yaw = yaw;
    storeElevation(elevation);
    storeView(fov, view);
}

void LxCylinderPlayer::setYaw(float yaw, bool)
{
    seekYaw(yaw, true);
}

void LxCylinderPlayer::setPitch(float pitch)
{
    const float elevation = -pitch;
    if (elevation == m_elevation || !m_ready)
        return;
    // The elevation band must stay inside the picture.
    if (elevation + m_halfHeight > m_topAngle || elevation - m_halfHeight < m_topAngle - m_imageField)
        return;
    if (fits(m_yaw, elevation, {m_focal, m_halfHeight}))
        storeElevation(elevation);
}

// The 8.8 column of a yaw plus half a turn. The table counts back from half a turn, so adding an
// entry leads left of the yaw and subtracting one leads right. For a turn of 4000, yaw 0 and 45
// degrees, 512000 + 384000 is column 3500 and 512000 - 256 - 384000 is column 499.
int LxCylinderPlayer::yawPosition(float yaw) const
{
    return reduceToTurn(static_cast<int64_t>(m_turnWidth * 128.0 + yaw * m_yawScale + 0.5));
}

LxCylinderPlayer::RowSampler LxCylinderPlayer::rowSampler(int row, float cosE, float sinE,
                                                          float focal) const
{
    const RowRay ray = rowRay(row, cosE, sinE, focal);
    // The added 128 is half a pixel, which fits takes off again before it shifts to whole rows.
    RowSampler sampler{&m_filler, m_back.data(), ray.forward, ray.up, true, m_scale, static_cast<int>(std::lround(m_horizon * 256)) + 128};
    // Rays never pass over a pole here: the fit test keeps the view below.
    if (sampler.d <= 0)
        sampler.d = 1;
    // v is kept as a magnitude so that the rounding in sample works the same way above and below
    // the horizon.
    if (sampler.v < 0) {
        sampler.v = -sampler.v;
        sampler.upward = false;
    }
    return sampler;
}

// Checks the first and last screen row at the centre and at both ends. Entries 0 to 2 are the top
// line from left to right, 3 to 5 the bottom line. The row and column limits themselves are
// already outside.
bool LxCylinderPlayer::fits(float yaw, float elevation, const ViewGeometry &view)
{
    if (!hasViewport() || !m_filler.hasSpans() || m_turnWidth == 0)
        return false;
    if (elevation + view.halfHeight > HalfPi || elevation - view.halfHeight < -HalfPi
        || m_yawMax == m_yawMin || m_elevMax == m_elevMin)
        return false;

    const float cosE = std::cos(elevation);
    const float sinE = std::sin(elevation);
    const int shift = LxSpanFiller::spacingShift(std::fabs(double(elevation)) + view.halfHeight);
    const int yawPos = yawPosition(yaw);
    const int base = yawPos - 256;
    int rows[6];
    int cols[6];
    const int screenRows[2] = {0, m_outHeight - 1};
    for (int i = 0; i < 2; ++i) {
        const LxSpanFiller::RowEnds ends =
            m_filler.rowEnds(shift, rowSampler(screenRows[i], cosE, sinE, view.focal));
        rows[3 * i] = rows[3 * i + 2] = (ends.end.w - 128) >> 8;
        rows[3 * i + 1] = (ends.centre.w - 128) >> 8;
        cols[3 * i] = wrapColumn(yawPos + ends.end.h);
        cols[3 * i + 1] = wrapColumn(base + ends.centre.h);
        cols[3 * i + 2] = wrapColumn(base - ends.end.h);
    }
    for (int row : rows) {
        if (row < 0 || row >= m_height)
            return false;
    }
    // Looking up, the ends of a line above the horizon lie lower in the picture than its centre,
    // since the distance grows towards them. A view whose two lines both bend the other way is
    // refused; looking down, the reverse holds.
    if (elevation > 0 && rows[0] < rows[1] && rows[3] < rows[4])
        return false;
    if (elevation < 0 && rows[0] > rows[1] && rows[3] > rows[4])
        return false;
    for (int i : {0, 1, 3, 4}) {
        if (rows[i] <= m_rowMin || rows[i] >= m_rowMax)
            return false;
    }
    // A full turn has no sideways limit. Otherwise the columns must not fall from left to right,
    // which refuses a view that wraps past column 0.
    if (m_colMax - m_colMin != m_turnWidth) {
        for (int i = 0; i < 6; i += 3) {
            if (cols[i] > cols[i + 1] || cols[i + 1] > cols[i + 2])
                return false;
            if (cols[i] <= m_colMin || cols[i] >= m_colMax || cols[i + 2] >= m_colMax)
                return false;
        }
    }
    return rows[1] < rows[4];
}

void LxCylinderPlayer::fill()
{
    fillRows([this](int row, float cosE, float sinE, float focal) {
        return rowSampler(row, cosE, sinE, focal);
    });
}

bool LxCylinderPlayer::project(double imageX, double imageY, double *x, double *y) const
{
    if (m_turnWidth == 0 || !hasViewport())
        return false;
    const double perRadian = m_turnWidth / (2.0 * Pi);
    const double delta = (imageX + 0.5) / perRadian - m_yaw;
    const double phi = std::atan((m_horizon - (imageY + 0.5)) / perRadian);
    return projectDirection(delta, phi, x, y);
}

QPoint LxCylinderPlayer::pointOfRay(double A, double B) const
{
    const double perRadian = m_turnWidth / (2.0 * Pi);
    // nextafter keeps the row just below m_height, so that floor gives the last row at most: 1000
    // becomes 999.
    const double row = std::clamp(m_horizon - std::tan(B) * perRadian, 0.0, std::nextafter(double(m_height), 0.0));
    return QPoint(std::clamp(static_cast<int>(std::floor(A * perRadian)), 0, m_turnWidth - 1),
                  static_cast<int>(std::floor(row)));
}

// Works without a viewport. pitchDeg is positive above the horizon, the opposite of setPitch.
bool LxCylinderPlayer::imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const
{
    if (!m_pano || m_turnWidth == 0 || m_height <= 0 || !std::isfinite(yawDeg) || !std::isfinite(pitchDeg))
        return false;
    *point = pointOfRay(wrapTurn(float(yawDeg * Pi / 180.0)), pitchDeg * Pi / 180.0);
    return true;
}

void LxCylinderPlayer::screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                                    float *pitchDeg)
{
    if (!hasView())
        return;
    double A = 0;
    double B = 0;
    screenRay(x, y, &A, &B);
    const double perRadian = m_turnWidth / (2.0 * Pi);
    // A cylinder's picture ends above and below: a point beyond it (the
    // centre of an item off the view) is taken at its edge, in the
    // direction of that edge.
    const double row = m_horizon - std::tan(B) * perRadian;
    const double onPicture = std::clamp(row, 0.0, std::nextafter(double(m_height), 0.0));
    if (onPicture != row)
        B = std::atan((m_horizon - onPicture) / perRadian);
    const QPoint point = pointOfRay(A, B);
    *imageX = point.x();
    *imageY = point.y();
    *yawDeg = static_cast<float>(A * 180.0 / Pi);
    // The elevation itself, positive above the horizon, as for spheres.
    *pitchDeg = static_cast<float>(B * 180.0 / Pi);
    updateItemPositions();
}
