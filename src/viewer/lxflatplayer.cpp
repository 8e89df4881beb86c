/*
 * Draws a window of a flat picture into the viewport and places the items over it. The view is
 * held twice, as shown (m_centreX, m_centreY, m_shownFov) and as kept (m_yaw, m_pitch, m_fov),
 * with m_points converting between the two. Changes to the view go through showCentre or showField
 * into layout, which limits the centre and works out the source and target rectangles. Drawing,
 * item placement and both point conversions read those rectangles, so they hold only after layout
 * has run for the current sizes.
 */
#include "viewer/lxflatplayer.h"

#include "document/lxpanoinfo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LxFlatPlayer::LxFlatPlayer() = default;

LxFlatPlayer::~LxFlatPlayer() = default;

void LxFlatPlayer::setOutputBuffer(uint32_t *pixels, int width, int height)
{
    m_buffer = pixels;
    m_outWidth = std::max(0, width);
    m_outHeight = std::max(0, height);
    // Whole-number division plus one keeps layout's srcH at one row or more: at 1920 x 1080 the
    // least field is 2, and 2 * 1080 / 1920 gives 1 row.
    m_fovMin = (m_outHeight > 0 ? m_outWidth / m_outHeight : 0) + 1;
}

void LxFlatPlayer::setPanoInfo(LxPanoInfo *pano)
{
    if (!pano)
        return;
    // takePanorama first has the bound record release its image; the same record set again only
    // has its image read anew.
    const bool hasImage = pano == m_pano ? retakeImage() : takePanorama(pano);
    if (!hasImage) {
        resizeItemArrays();
        return;
    }
    m_reportMode = pano->viewReportMode;
    m_points = pano->flatPoints();
    layout();
    // The field first: the centre is kept within the picture for the
    // field it shows with, not for the one shown before.
    setFov(pano->fovRadians());
    setYaw(pano->yawRadians(), false);
    setPitch(pano->pitchRadians());
    resizeItemArrays();
}

void LxFlatPlayer::setYaw(float yaw, bool)
{
    m_yaw = yaw;
    // A turned picture can swap the axes, so the whole kept point is converted; layout then
    // overwrites m_yaw and m_pitch with the limited centre.
    const QPointF centre = m_points.shown(QPointF(m_yaw, m_pitch));
    showCentre(centre.x(), centre.y());
}

void LxFlatPlayer::setPitch(float pitch)
{
    m_pitch = pitch;
    const QPointF centre = m_points.shown(QPointF(m_yaw, m_pitch));
    showCentre(centre.x(), centre.y());
}

void LxFlatPlayer::setFov(float fov)
{
    showField(m_points.shownAcross(fov));
}

void LxFlatPlayer::moveView(float yawBy, float pitchBy, float fovBy)
{
    showCentre(m_centreX, m_centreY + double(pitchBy));
    showCentre(m_centreX + double(yawBy), m_centreY);
    showField(m_shownFov + double(fovBy));
    // What the picture shows is kept as the record keeps its view.
    const QPointF kept = m_points.stored(QPointF(m_centreX, m_centreY));
    // layout writes these too, but not when it returns early; here they follow the centre even
    // then.
    m_yaw = float(kept.x());
    m_pitch = float(kept.y());
}

void LxFlatPlayer::scaleField(double factor)
{
    if (!(factor > 0) || factor == 1)
        return;
    const double field = double(m_shownFov) * factor;
    if (factor < 1) {
        // The shown field is whole, so rounding down always takes off a pixel: 1000 * 0.9995
        // becomes 999.
        showField(std::floor(field));
        return;
    }
    const double whole = wholePictureField();
    showField(std::ceil(std::min(field, std::max(double(m_shownFov), whole))));
}

int LxFlatPlayer::wholePictureField() const
{
    if (m_width <= 0 || m_height <= 0 || m_outWidth <= 0 || m_outHeight <= 0)
        return 0;
    // The rows shown follow the columns at the viewport's proportions.
    const int64_t across = (int64_t(m_height) * m_outWidth + m_outHeight - 1) / m_outHeight;
    // Rounded up so that no row is lost: a 4000 x 3000 picture at 1920 x 1080 needs 5334 across,
    // as 5333 would show only 2999 rows.
    return int(std::min<int64_t>(std::max<int64_t>(m_width, across), 1000000000));
}

void LxFlatPlayer::showCentre(double x, double y)
{
    // Limited before the cast, since a double beyond the range of int has no defined result.
    m_centreX = static_cast<int>(std::clamp(x, -1e9, 1e9));
    m_centreY = static_cast<int>(std::clamp(y, -1e9, 1e9));
    layout();
}

void LxFlatPlayer::showField(double field)
{
    m_shownFov = float(std::trunc(std::min(std::max(field, double(m_fovMin)), 1e9)));
    m_fov = float(m_points.storedAcross(m_shownFov));
    layout();
}

bool LxFlatPlayer::hasLayout() const
{
    return m_source.width() > 0 && m_source.height() > 0 && m_target.width() > 0
        && m_target.height() > 0;
}

void LxFlatPlayer::layout()
{
    // Cleared first, so that an early return leaves hasLayout false.
    m_source = QRect();
    m_target = QRect();
    // Nothing to lay out before there is an image, a viewport and a field.
    if (m_width <= 0 || m_height <= 0 || m_outWidth <= 0 || m_outHeight <= 0 || m_shownFov < 1)
        return;

    int srcX = 0;
    int srcY = 0;
    int srcW = static_cast<int>(m_shownFov);
    int srcH = static_cast<int>(int64_t(srcW) * m_outHeight / m_outWidth);
    int dstX = 0;
    int dstY = 0;
    int dstW = m_outWidth;
    int dstH = m_outHeight;

    if (srcW < m_width) {
        const int half = (srcW + 1) / 2;
        // Half is rounded up to keep an odd field inside the picture: 801 of 4000 columns limits
        // the centre to 401..3599, so srcX runs from 0 to 3198.
        m_centreX = std::min(std::max(m_centreX, half), m_width - half);
        srcX = m_centreX - half;
    } else {
        // Wider than the image: the whole image, centred, at the same scale.
        m_centreX = static_cast<int>(0.5 * (m_width + 1));
        srcW = m_width;
        // A picture 1000 wide under a field of 2000 fills 960 of 1920 viewport columns, starting
        // at 480.
        dstW = static_cast<int>(double(m_outWidth) * m_width / m_shownFov);
        dstX = static_cast<int>(0.5 * (m_outWidth - dstW));
    }

    if (srcH < m_height) {
        const int half = (srcH + 1) / 2;
        m_centreY = std::min(std::max(m_centreY, half), m_height - half);
        srcY = m_centreY - half;
    } else {
        m_centreY = (m_height + 1) / 2;
        srcH = m_height;
        // Scaled by the width ratio, not by the viewport's height, so that both axes keep one
        // scale.
        dstH = static_cast<int>(double(m_outWidth) * m_height / m_shownFov);
        dstY = static_cast<int>(0.5 * (m_outHeight - dstH));
    }
    // The centre the picture leaves the view, as kept.
    const QPointF kept = m_points.stored(QPointF(m_centreX, m_centreY));
    m_yaw = float(kept.x());
    m_pitch = float(kept.y());

    m_source = QRect(srcX, srcY, srcW, srcH);
    m_target = QRect(dstX, dstY, dstW, dstH);
}

bool LxFlatPlayer::render()
{
    if (!m_pano || !m_pixels || !m_buffer)
        return false;
    // setOutputBuffer only stores the new size; the rectangles catch up here.
    layout();
    if (!hasLayout())
        return false;
    m_invalid = false;

    QImage target(reinterpret_cast<uchar *>(m_buffer), m_outWidth, m_outHeight, QImage::Format_RGB32);
    // m_stride counts pixels, while QImage takes bytes per row.
    const QImage source(reinterpret_cast<const uchar *>(m_pixels), m_width, m_height, qsizetype(m_stride) * 4,
                        QImage::Format_RGB32);
    QPainter painter(&target);
    painter.fillRect(target.rect(), Qt::black);
    painter.drawImage(m_target, source, m_source);
    painter.end();

    projectItems();
    reportView(m_yaw, m_pitch, m_fov);
    return true;
}

void LxFlatPlayer::projectItems()
{
    // Resets the positions and the placed list, so followItemList tries again if there is no
    // layout yet.
    resizeItemArrays();
    if (!hasLayout())
        return;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        const QPointF anchor = m_points.shown(itemAnchor(i));
        const float x = m_target.x() - (m_source.x() - float(anchor.x())) * m_target.width() / m_source.width();
        const float y = m_target.y() - (m_source.y() - float(anchor.y())) * m_target.height() / m_source.height();
        if (x < 0 || x > m_outWidth || y < 0 || y > m_outHeight)
            setItemPosition(i, -1000, -1000);
        else
            setItemPosition(i, static_cast<int>(x), static_cast<int>(y));
    }
    itemsPlaced();
}

void LxFlatPlayer::reportView(float yaw, float pitch, float fov)
{
    if (m_reportMode == 1)
        sendViewReport(static_cast<int>(yaw), static_cast<int>(pitch), static_cast<int>(fov));
}

void LxFlatPlayer::screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                                float *pitchDeg)
{
    if (!hasView())
        return;
    // The inverse of the drawing: the image pixel shown under the centre of
    // the screen pixel, and the point kept for it. A picture turned keeps
    // whole pixels whole; one stored again at another size gives the
    // nearest point kept.
    const QPoint shown(static_cast<int>(std::floor(m_source.x() + (x + 0.5 - m_target.x()) * m_source.width()
                                                   / m_target.width())),
                       static_cast<int>(std::floor(m_source.y() + (y + 0.5 - m_target.y()) * m_source.height()
                                                   / m_target.height())));
    // Rounding down, not towards zero, puts a pointer just left of the picture at column -1
    // instead of 0. Points over the black margin are not limited to the picture.
    const QPointF kept = m_points.stored(QPointF(shown));
    *imageX = static_cast<int>(std::lround(std::clamp(kept.x(), -1e9, 1e9)));
    *imageY = static_cast<int>(std::lround(std::clamp(kept.y(), -1e9, 1e9)));
    *yawDeg = 0;
    *pitchDeg = 0;
    projectItems();
}

void LxFlatPlayer::panoToScreen(float, float, float imageX, float imageY, float *x, float *y)
{
    if (!m_pano || !hasLayout())
        return;
    // Points outside the viewport still get their coordinates here, unlike in projectItems, which
    // parks them at -1000.
    const QPointF shown = m_points.shown(QPointF(imageX, imageY));
    *x = float(m_target.x() - (m_source.x() - shown.x()) * m_target.width() / m_source.width());
    *y = float(m_target.y() - (m_source.y() - shown.y()) * m_target.height() / m_source.height());
}
