#include "viewer/lxpanoplayer.h"

#include "document/lxpanoinfo.h"
#include "items/widgetitem.h"

#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <memory>

LxPanoPlayer::LxPanoPlayer() = default;

LxPanoPlayer::~LxPanoPlayer()
{
    LxPanoPlayer::releaseImage();
}

void LxPanoPlayer::releaseImage()
{
    m_image.reset();
    m_pixels = nullptr;
    if (LxPanoInfo *pano = m_pano.get())
        pano->releaseImage();
}

void LxPanoPlayer::unbind()
{
    releaseImage();
    m_pano = nullptr;
    m_width = m_height = m_stride = 0;
    m_invalid = true;
}

LxPanoInfo *LxPanoPlayer::panoInfo() const
{
    return m_pano.get();
}

void LxPanoPlayer::invalidate()
{
    m_invalid = true;
}

int LxPanoPlayer::itemScreenX(int index) const
{
    return index >= 0 && index < m_itemX.size() ? m_itemX.at(index) : -5000;
}

int LxPanoPlayer::itemScreenY(int index) const
{
    return index >= 0 && index < m_itemY.size() ? m_itemY.at(index) : -5000;
}

void LxPanoPlayer::followItemList()
{
    const LxPanoInfo *pano = m_pano.get();
    if (pano && (pano->items != m_placedItems || anchorsMoved()))
        updateItemPositions();
}

bool LxPanoPlayer::anchorsMoved() const
{
    // Called for every frame drawn: compared in place, nothing copied.
    const int count = itemCount();
    if (count != m_placedAnchors.size())
        return true;
    for (int i = 0; i < count; ++i) {
        if (itemAnchor(i) != m_placedAnchors.at(i))
            return true;
    }
    return false;
}

void LxPanoPlayer::setViewReporter(ViewReporter reporter)
{
    m_reporter = std::move(reporter);
}

void LxPanoPlayer::setRenderThreads(int count)
{
    m_renderThreads = std::max(1, count);
}

int LxPanoPlayer::roundAway(double value)
{
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

float LxPanoPlayer::wrapTurn(float angle)
{
    if (!std::isfinite(angle))
        return 0;
    while (angle > TwoPi)
        angle -= TwoPi;
    while (angle < 0)
        angle += TwoPi;
    return angle;
}

bool LxPanoPlayer::takePanorama(LxPanoInfo *pano)
{
    releaseImage();
    m_pano = pano;
    return retakeImage();
}

bool LxPanoPlayer::retakeImage()
{
    m_image.reset();
    m_pixels = nullptr;
    m_width = m_height = m_stride = 0;
    if (!m_pano)
        return false;
    if (!m_pano->image || m_pano->image->isNull())
        m_pano->loadImage();
    if (!m_pano->image || m_pano->image->isNull())
        return false;

    const QImage::Format format = m_pano->image->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)
        m_image = m_pano->image;
    else
        m_image = QSharedPointer<QImage>::create(m_pano->image->convertToFormat(QImage::Format_RGB32));
    // Rows are addressed as row x stride: the record's picture may have its
    // rows spread.
    m_pixels = reinterpret_cast<const uint32_t *>(m_image->constBits());
    m_width = m_image->width();
    m_height = m_image->height();
    m_stride = int(m_image->bytesPerLine() / 4);
    return true;
}

bool LxPanoPlayer::retakeSameImage()
{
    const int width = m_width;
    const int height = m_height;
    return retakeImage() && m_width == width && m_height == height;
}

LxPanoPlayer::ViewLimits LxPanoPlayer::limitsOf(const LxPanoInfo &pano)
{
    return {pano.minYaw, pano.maxYaw, pano.minPitch, pano.maxPitch, pano.minFov, pano.maxFov};
}

void LxPanoPlayer::reapplyInitialView()
{
    setPitch(m_pano->pitchRadians());
    setYaw(m_pano->yawRadians(), false);
    setFov(m_pano->fovRadians());
}

bool LxPanoPlayer::project(double, double, double *, double *) const
{
    return false;
}

QPointF LxPanoPlayer::unprojectedPoint() const
{
    return QPointF(m_outWidth + 10000, m_outHeight + 10000);
}

void LxPanoPlayer::placeItems(QPoint unplaced)
{
    resizeItemArrays();
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        const QPointF anchor = itemAnchor(i);
        double x = 0;
        double y = 0;
        if (project(anchor.x(), anchor.y(), &x, &y))
            setItemPosition(i, static_cast<int>(x), static_cast<int>(y));
        else
            setItemPosition(i, unplaced.x(), unplaced.y());
    }
    itemsPlaced();
}

void LxPanoPlayer::panoToScreen(float, float, float imageX, float imageY, float *x, float *y)
{
    if (!m_pano)
        return;
    double sx = 0;
    double sy = 0;
    QPointF point = unprojectedPoint();
    if (project(imageX, imageY, &sx, &sy))
        point = QPointF(sx, sy);
    *x = static_cast<float>(point.x());
    *y = static_cast<float>(point.y());
}

bool LxPanoPlayer::imagePointOf(double, double, QPoint *) const
{
    return false;
}

void LxPanoPlayer::moveView(float yawBy, float pitchBy, float fovBy)
{
    setPitch(pitch() + pitchBy);
    setYaw(yaw() + yawBy, false);
    setFov(fov() + fovBy);
}

void LxPanoPlayer::scaleField(double factor)
{
    setFov(float(fov() * factor));
}

void LxPanoPlayer::sendViewReport(int yaw, int pitch, int fov) const
{
    if (m_reporter)
        m_reporter(yaw, pitch, fov);
}

void LxPanoPlayer::resizeItemArrays()
{
    const int count = itemCount();
    m_itemX.fill(-5000, count);
    m_itemY.fill(-5000, count);
    // Until they are projected the positions stand for no list: the next
    // paint projects them, whether or not a frame is drawn before it.
    m_placedItems.clear();
    m_placedAnchors.clear();
}

void LxPanoPlayer::itemsPlaced()
{
    const LxPanoInfo *pano = m_pano.get();
    m_placedItems = pano ? pano->items : QVector<WidgetItem *>();
    const int count = itemCount();
    m_placedAnchors.resize(count);
    for (int i = 0; i < count; ++i)
        m_placedAnchors[i] = itemAnchor(i);
}

int LxPanoPlayer::itemCount() const
{
    return m_pano ? static_cast<int>(m_pano->items.size()) : 0;
}

void LxPanoPlayer::setItemPosition(int index, int x, int y)
{
    if (index < 0 || index >= m_itemX.size())
        return;
    m_itemX[index] = x;
    m_itemY[index] = y;
}

void LxPanoPlayer::forEachRowBand(int rows, const std::function<void(int, int)> &fill) const
{
    const int bands = std::min(m_renderThreads, std::max(1, rows / 16));
    if (bands <= 1) {
        fill(0, rows);
        return;
    }
    // The bands are taken, not handed out: the caller draws every band no
    // thread has taken, and waits only for those taken. A thread the system
    // refuses (short of memory) never runs what the pool was given, and the
    // frame must not wait for it. A task that runs after the frame is done
    // finds no band and touches nothing of it.
    struct Shared
    {
        QMutex mutex;
        QWaitCondition finished;
        int next = 0;
        int drawing = 0;
    };
    const auto shared = std::make_shared<Shared>();
    const auto take = [bands](Shared &state) {
        const QMutexLocker lock(&state.mutex);
        if (state.next >= bands)
            return -1;
        ++state.drawing;
        return state.next++;
    };
    const auto done = [](Shared &state) {
        const QMutexLocker lock(&state.mutex);
        if (--state.drawing == 0)
            state.finished.wakeAll();
    };
    const auto drawBands = [rows, bands, take, done](Shared &state, const std::function<void(int, int)> *draw) {
        for (int band = take(state); band >= 0; band = take(state)) {
            (*draw)(rows * band / bands, rows * (band + 1) / bands);
            done(state);
        }
    };
    // A pool of the renderers' own, so that work queued elsewhere never
    // holds a frame up. Never destroyed, as a pool whose thread could not
    // start would wait for it for ever at the program's end; its threads
    // stay, idle, rather than end while the program does.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setExpiryTimeout(-1);
        return made;
    }();
    for (int band = 1; band < bands; ++band) {
        // The frame may be done and fill gone by the time the task runs: only
        // a band taken, which the caller waits for, reaches it.
        pool->start(QRunnable::create([shared, drawBands, draw = &fill] { drawBands(*shared, draw); }));
    }
    drawBands(*shared, &fill);
    const QMutexLocker lock(&shared->mutex);
    while (shared->drawing > 0)
        shared->finished.wait(&shared->mutex);
}

QPointF LxPanoPlayer::itemAnchor(int index) const
{
    const WidgetItem *item = m_pano ? m_pano->items.value(index) : nullptr;
    if (!item)
        return QPointF();
    const QPointF held(item->panoAnchor.imageX, item->panoAnchor.imageY);
    return item->placedAtAnchor() ? pointToShow(item->panoAnchor.yaw, item->panoAnchor.pitch, held) : held;
}

QPointF LxPanoPlayer::pointToShow(double yawDeg, double pitchDeg, QPointF held) const
{
    QPoint point;
    if (!imagePointOf(yawDeg, pitchDeg, &point))
        return held;
    // Read from one pixel of the view, a point and its direction agree to
    // a pixel (across the seam too).
    double across = std::fabs(point.x() - held.x());
    if (const int turn = turnColumns(); turn > 0)
        across = std::min(across, std::fabs(turn - across));
    if (across <= 2 && std::fabs(point.y() - held.y()) <= 2)
        return held;
    return QPointF(point);
}
