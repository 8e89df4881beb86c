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
    m_fovMin = (m_outHeight > 0 ? m_outWidth / m_outHeight : 0) + 1;
}

void LxFlatPlayer::setPanoInfo(LxPanoInfo *pano)
{
    if (!pano)
        return;
    const bool hasImage = pano == m_pano ? retakeImage() : takePanorama(pano);
    if (!hasImage) {
        resizeItemArrays();
        return;
    }
    m_reportMode = pano->viewReportMode;
    layout();
    setYaw(pano->yawRadians(), false);
    setPitch(pano->pitchRadians());
    setFov(pano->fovRadians());
    resizeItemArrays();
}

void LxFlatPlayer::setYaw(float yaw, bool)
{
    m_yaw = yaw;
    m_centreX = static_cast<int>(std::clamp(yaw, -1e9f, 1e9f));
    layout();
}

void LxFlatPlayer::setPitch(float pitch)
{
    m_pitch = pitch;
    m_centreY = static_cast<int>(std::clamp(pitch, -1e9f, 1e9f));
    layout();
}

void LxFlatPlayer::setFov(float fov)
{
    m_fov = std::trunc(std::min(std::max(fov, m_fovMin), 1e9f));
    layout();
}

bool LxFlatPlayer::hasLayout() const
{
    return m_source.width() > 0 && m_source.height() > 0 && m_target.width() > 0
        && m_target.height() > 0;
}

void LxFlatPlayer::layout()
{
    m_source = QRect();
    m_target = QRect();
    // Nothing to lay out before there is an image, a viewport and a field.
    if (m_width <= 0 || m_height <= 0 || m_outWidth <= 0 || m_outHeight <= 0 || m_fov < 1)
        return;

    int srcX = 0;
    int srcY = 0;
    int srcW = static_cast<int>(m_fov);
    int srcH = static_cast<int>(int64_t(srcW) * m_outHeight / m_outWidth);
    int dstX = 0;
    int dstY = 0;
    int dstW = m_outWidth;
    int dstH = m_outHeight;

    if (srcW < m_width) {
        const int half = (srcW + 1) / 2;
        m_centreX = std::min(std::max(m_centreX, half), m_width - half);
        srcX = m_centreX - half;
    } else {
        // Wider than the image: the whole image, centred, at the same scale.
        m_centreX = static_cast<int>(0.5 * (m_width + 1));
        srcW = m_width;
        dstW = static_cast<int>(double(m_outWidth) * m_width / m_fov);
        dstX = static_cast<int>(0.5 * (m_outWidth - dstW));
    }
    m_yaw = m_centreX;

    if (srcH < m_height) {
        const int half = (srcH + 1) / 2;
        m_centreY = std::min(std::max(m_centreY, half), m_height - half);
        srcY = m_centreY - half;
    } else {
        m_centreY = (m_height + 1) / 2;
        srcH = m_height;
        dstH = static_cast<int>(double(m_outWidth) * m_height / m_fov);
        dstY = static_cast<int>(0.5 * (m_outHeight - dstH));
    }
    m_pitch = m_centreY;

    m_source = QRect(srcX, srcY, srcW, srcH);
    m_target = QRect(dstX, dstY, dstW, dstH);
}

bool LxFlatPlayer::render()
{
    if (!m_pano || !m_pixels || !m_buffer)
        return false;
    layout();
    if (!hasLayout())
        return false;
    m_invalid = false;

    QImage target(reinterpret_cast<uchar *>(m_buffer), m_outWidth, m_outHeight, QImage::Format_RGB32);
    const QImage source(reinterpret_cast<const uchar *>(m_pixels), m_width, m_height, qsizetype(m_stride) * 4,
                        QImage::Format_RGB32);
    QPainter painter(&target);
    painter.fillRect(target.rect(), Qt::black);
    painter.drawImage(m_target, source, m_source);
    painter.end();

    projectItems();
    reportView(m_centreX, m_centreY, m_fov);
    return true;
}

void LxFlatPlayer::projectItems()
{
    resizeItemArrays();
    if (!hasLayout())
        return;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        const QPointF anchor = itemAnchor(i);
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
    // the screen pixel.
    *imageX = static_cast<int>(std::floor(
        m_source.x() + (x + 0.5 - m_target.x()) * m_source.width() / m_target.width()));
    *imageY = static_cast<int>(std::floor(
        m_source.y() + (y + 0.5 - m_target.y()) * m_source.height() / m_target.height()));
    *yawDeg = 0;
    *pitchDeg = 0;
    projectItems();
}

void LxFlatPlayer::panoToScreen(float, float, float imageX, float imageY, float *x, float *y)
{
    if (!m_pano || !hasLayout())
        return;
    *x = m_target.x() - (m_source.x() - imageX) * m_target.width() / m_source.width();
    *y = m_target.y() - (m_source.y() - imageY) * m_target.height() / m_source.height();
}
