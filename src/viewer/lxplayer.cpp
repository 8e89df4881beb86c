#include "viewer/lxplayer.h"

#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/memoryshortage.h"
#include "document/paintingthreads.h"
#include "document/picturedecoder.h"
#include "document/uiservices.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "viewer/tickclock.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const float quarterTurn = LxPanoPlayer::Pi / 4;
const int flatType = 3;
const int sceneViewerTool = 2;

// Half away from zero: +0.5 for a positive value, -0.5 otherwise.
float roundedDegrees(double degrees)
{
    return float(LxPanoPlayer::roundAway(degrees));
}

// The scene-viewer tool's cursor, hot spot at (6, 6): the resource picture
// when the program's resources carry one, else a ring with a cross drawn here.
QCursor sceneViewerCursor()
{
    QPixmap pixmap(QStringLiteral(":ToolBox/panoViewer_cur.png"));
    if (pixmap.isNull()) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(QColor(255, 255, 255, 160));
        painter.drawEllipse(QPointF(6.5, 6.5), 5, 5);
        painter.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 9.5));
        painter.drawLine(QPointF(3.5, 6.5), QPointF(9.5, 6.5));
        painter.drawLine(QPointF(10, 10), QPointF(15, 15));
    }
    return QCursor(pixmap, 6, 6);
}

} // namespace

LxPlayer::LxPlayer(LxDocument *document, LxScene *scene)
    : QWidget(nullptr)
    , m_pDocument(document)
    , m_pScene(scene)
    , m_bInteractive(false)
    , m_pPlayer(&m_spherePlayer)
{
    init();
}

LxPlayer::LxPlayer(QWidget *parent)
    : QWidget(parent)
    , m_bInteractive(true)
    , m_pPlayer(&m_spherePlayer)
{
    init();
}

void LxPlayer::init()
{
    // The viewer's picture takes most of the memory there is: the threads
    // Qt paints on are started before it does.
    PaintingThreads::prepare();
    // Its thread too: large pictures are read there.
    PictureDecoder::instance();
    WidgetItem::mapToViewer = [](LxPlayer *viewer, WidgetItem *item) { viewer->mapItemToPano(item); };
    const auto report = [this](int yaw, int pitch, int fov) { reportView(yaw, pitch, fov); };
    m_spherePlayer.setViewReporter(report);
    m_cylinderPlayer.setViewReporter(report);
    m_cubePlayer.setViewReporter(report);
    m_flatPlayer.setViewReporter(report);
    // A buffer for the initial viewport, so that a renderer is never handed
    // a null one before the first resize.
    m_pBuffer.assign(size_t(viewWidth()) * size_t(viewHeight()), 0);
    setCursor(Qt::ClosedHandCursor);
}

LxPlayer::~LxPlayer()
{
    stopLoading();
    if (m_nTimerId)
        killTimer(m_nTimerId);
}

void LxPlayer::followMotion()
{
    // The tick runs only while the view moves or a tour plays: an idle
    // viewer never wakes the program.
    const bool ticking = m_bMoving || m_bPlaying;
    if (ticking && !m_nTimerId) {
        m_nTimerId = startTimer(40);
    } else if (!ticking && m_nTimerId) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    if (!m_bMoving)
        m_nLastTick = -1;
}

void LxPlayer::setClock(const TickClock *clock)
{
    m_frameSet.setClock(clock);
}

int LxPlayer::now() const
{
    return m_frameSet.clock().now();
}

// --- operations for the stage, the items, the dialogs ---

void LxPlayer::setView(int yaw, int pitch, int fov)
{
    if (!m_pPanoInfo) {
        // Shown at that view once its picture is there.
        if (LxPanoInfo *pano = m_loading.get()) {
            m_arrival = Arrival::AtView;
            m_arrivalView = {pano->yawToRadians(float(yaw)), pano->pitchToRadians(float(pitch)),
                             pano->fovToRadians(float(fov))};
        }
        return;
    }
    SetYaw(m_pPanoInfo->yawToRadians(float(yaw)));
    SetPitch(m_pPanoInfo->pitchToRadians(float(pitch)));
    SetFov(m_pPanoInfo->fovToRadians(float(fov)));
    m_pPlayer->invalidate();
    if (renderView())
        update();
}

void LxPlayer::mapItemToPano(WidgetItem *item)
{
    // Without a panorama on show there is no point under the item to report:
    // its anchor keeps the last known place.
    if (!item || !m_pPanoInfo)
        return;
    // A renderer that cannot map the point (the picture did not decode)
    // writes nothing; the anchor then keeps its place as well.
    const int unmapped = std::numeric_limits<int>::min();
    int imageX = unmapped;
    int imageY = 0;
    float yawDeg = 0;
    float pitchDeg = 0;
    const QPoint centre(int(item->center.x()), int(item->center.y()));
    m_pPlayer->screenToPano(centre.x(), centre.y(), &imageX, &imageY, &yawDeg, &pitchDeg);
    if (imageX == unmapped)
        return;
    item->panoAnchor.imageX = imageX;
    item->panoAnchor.imageY = imageY;
    item->panoAnchor.yaw = yawDeg;
    item->panoAnchor.pitch = pitchDeg;
    m_readPlaces.insert(item, {centre, item->panoAnchor, shownView()});
    if (renderView())
        update();
}

LxPlayer::ShownView LxPlayer::shownView() const
{
    return {m_pPlayer, m_pPlayer->yaw(), m_pPlayer->pitch(), m_pPlayer->fov(), QSize(viewWidth(), viewHeight())};
}

QPoint LxPlayer::centrePixel(const WidgetItem &item)
{
    const QPointF centre = item.pos() + QPointF(item.rect().width() / 2, item.rect().height() / 2);
    return QPoint(int(centre.x()), int(centre.y()));
}

bool LxPlayer::standsWhereItsPointWasRead(const WidgetItem &item, QPoint shownAt) const
{
    const auto read = m_readPlaces.constFind(&item);
    if (read == m_readPlaces.constEnd())
        return false;
    // A point the view does not show puts the item off the viewer, wherever
    // it was read.
    const QRect view(0, 0, viewWidth(), viewHeight());
    if (!view.contains(read->centre) || !view.adjusted(-2, -2, 2, 2).contains(shownAt))
        return false;
    const WidgetItem::PanoAnchor &a = read->anchor;
    const WidgetItem::PanoAnchor &b = item.panoAnchor;
    return read->centre == centrePixel(item) && read->view == shownView() && a.imageX == b.imageX
        && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

bool LxPlayer::placesOverItsPoint(const WidgetItem &item) const
{
    // Kinds stored by their stage position keep it over a panorama too.
    return item.placedAtAnchor() && item.player == this && m_pPanoInfo
        && m_pPanoInfo->items.contains(const_cast<WidgetItem *>(&item));
}

namespace {

// A point of the picture and the direction under a pixel of the view.
struct Sample
{
    int imageX = 0;
    int imageY = 0;
    float yaw = 0;
    float pitch = 0;
};

// The change from one direction to another, the short way round.
double turnBetween(double from, double to)
{
    double change = to - from;
    while (change > 180)
        change -= 360;
    while (change < -180)
        change += 360;
    return change;
}

} // namespace

bool LxPlayer::nudgeItem(WidgetItem *item, QPoint step)
{
    if (!item || step.isNull() || !placesOverItsPoint(*item))
        return false;
    // Without a view there is no point beside the item's to move it to.
    if (!m_pPlayer->hasView())
        return true;
    const auto sampleAt = [this](QPoint pixel) {
        Sample sample;
        m_pPlayer->screenToPano(pixel.x(), pixel.y(), &sample.imageX, &sample.imageY, &sample.yaw, &sample.pitch);
        return sample;
    };
    const WidgetItem::PanoAnchor anchor = item->panoAnchor;
    const QPoint nowhere(std::numeric_limits<int>::min(), 0);
    // Where the viewer places an item over a picture point.
    const auto shownAt = [&](double imageX, double imageY) {
        float x = std::numeric_limits<float>::max();
        float y = std::numeric_limits<float>::max();
        m_pPlayer->panoToScreen(float(anchor.yaw), float(anchor.pitch), float(imageX), float(imageY), &x, &y);
        const QRectF near(-viewWidth(), -viewHeight(), 3.0 * viewWidth(), 3.0 * viewHeight());
        return near.contains(x, y) ? QPoint(int(x), int(y)) : nowhere;
    };
    // The pixel of the view that gives back a picture point: where it shows
    // or one beside it, since a renderer may show a point a pixel off from
    // the one it reads it under.
    const auto pixelOf = [&](double imageX, double imageY, QPoint shown) {
        static const QPoint beside[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}};
        for (QPoint offset : beside) {
            const Sample sample = sampleAt(shown + offset);
            if (sample.imageX == imageX && sample.imageY == imageY)
                return shown + offset;
        }
        return shown;
    };
    // The point the item is drawn over (its direction's, on a picture of
    // another size than the one it was placed on).
    const QPointF held = m_pPlayer->pointToShow(anchor.yaw, anchor.pitch, QPointF(anchor.imageX, anchor.imageY));
    const QPoint from = shownAt(held.x(), held.y());
    // A point out of the view's reach moves nowhere.
    if (from == nowhere)
        return true;
    const QPoint base = pixelOf(held.x(), held.y(), from);
    const int reach = std::max(viewWidth(), viewHeight());
    for (int distance = 1; distance <= reach; ++distance) {
        const Sample asked = sampleAt(base + step * distance);
        if (asked.imageX == held.x() && asked.imageY == held.y())
            continue;
        const QPoint to = shownAt(asked.imageX, asked.imageY);
        if (to == from || to == nowhere)
            continue;
        // The direction moves as it does between the pixels that give back
        // the two points, so that what it holds beyond its point's pixel
        // stays the same: the opposite step gives it back.
        const Sample left = sampleAt(base);
        const Sample reached = sampleAt(pixelOf(asked.imageX, asked.imageY, to));
        WidgetItem::PanoAnchor moved;
        moved.imageX = asked.imageX;
        moved.imageY = asked.imageY;
        moved.yaw = anchor.yaw + turnBetween(left.yaw, reached.yaw);
        moved.pitch = anchor.pitch + (reached.pitch - left.pitch);
        // Through its centre, so that its panel shows the new place; the
        // point is the one worked out here, not the whole pixel's.
        item->moveTopLeftTo(item->pos() + QPointF(to - from));
        item->panoAnchor = moved;
        refresh();
        return true;
    }
    return true;
}

void LxPlayer::refresh()
{
    m_pPlayer->invalidate();
    if (renderView())
        update();
}

QVector<QPointF> LxPlayer::mapPolygonToPano(const QVector<QPointF> &screenPoints,
                                            QVector<QPointF> &imagePoints)
{
    QVector<QPointF> yawPitch;
    yawPitch.reserve(screenPoints.size());
    for (const QPointF &point : screenPoints) {
        int imageX = 0;
        int imageY = 0;
        float yawDeg = 0;
        float pitchDeg = 0;
        m_pPlayer->screenToPano(int(point.x()), int(point.y()), &imageX, &imageY, &yawDeg,
                                &pitchDeg);
        yawPitch.append(QPointF(yawDeg, pitchDeg));
        imagePoints.append(QPointF(imageX, imageY));
    }
    return yawPitch;
}

QVector<QPointF> LxPlayer::mapPolygonToScreen(const QVector<QPointF> &yawPitchPoints,
                                              const QVector<QPointF> &imagePoints)
{
    QVector<QPointF> screen;
    const int count = std::min(yawPitchPoints.size(), imagePoints.size());
    screen.reserve(count);
    for (int i = 0; i < count; ++i) {
        float x = 0;
        float y = 0;
        const QPointF direction = yawPitchPoints.at(i);
        const QPointF point = m_pPlayer->pointToShow(direction.x(), direction.y(), imagePoints.at(i));
        m_pPlayer->panoToScreen(float(direction.x()), float(direction.y()), float(point.x()), float(point.y()), &x,
                                &y);
        screen.append(QPointF(x, y));
    }
    return screen;
}

void LxPlayer::reportView(int yaw, int pitch, int fov)
{
    emit YawPitchFovChanged(m_pPanoInfo, yaw, pitch, fov);
}

float LxPlayer::yawDegrees() const
{
    if (m_pPanoInfo && m_pPanoInfo->type == flatType)
        return m_pPlayer->yaw();
    return roundedDegrees((m_pPlayer->yaw() - LxPanoPlayer::Pi) * 180 / LxPanoPlayer::Pi);
}

float LxPlayer::pitchDegrees() const
{
    if (m_pPanoInfo && m_pPanoInfo->type == flatType)
        return -m_pPlayer->pitch();
    return roundedDegrees(m_pPlayer->pitch() * 180 / LxPanoPlayer::Pi);
}

float LxPlayer::fovDegrees() const
{
    if (m_pPanoInfo && m_pPanoInfo->type == flatType)
        return m_pPlayer->fov();
    return roundedDegrees(m_pPlayer->fov() * 180 / LxPanoPlayer::Pi);
}

// --- showing panoramas ---

void LxPlayer::spinToScene(LxPanoInfo *pano)
{
    if (!pano)
        return;
    if (pano == m_pPanoInfo) {
        m_pPlayer->setOutputBuffer(m_pBuffer.data(), viewWidth(), viewHeight());
        m_pPlayer->setPanoInfo(pano);
        m_pPanoInfo = m_pPlayer->panoInfo();
        m_pPlayer->invalidate();
        tellOfCarriedPoints(m_pPanoInfo);
    } else {
        if (HeldPictures::areSetAside()) {
            // Shown once pictures may be held again.
            if (pano != m_setAside.get()) {
                stopLoading();
                m_setAside = pano;
                m_asideView = {pano->yawRadians(), pano->pitchRadians(), pano->fovRadians()};
                unbindRenderers();
                m_pPanoInfo = nullptr;
                blank();
                update();
            }
            return;
        }
        // Already on its way: shown at its initial view when it comes.
        if (pano == m_loading.get()) {
            m_arrival = Arrival::Spin;
            return;
        }
        // Loading may still compute the view (a flat picture whose file held
        // none): the view is taken once the image is in.
        if (!pictureAtHand(pano, Arrival::Spin, {}))
            return;
        if (!pano->image || pano->image->isNull()) {
            showWithoutPicture(pano);
            return;
        }
        switchToPanorama(pano, {pano->yawRadians(), pano->pitchRadians(), pano->fovRadians()},
                         false);
    }
    if (renderView())
        update();
}

bool LxPlayer::pictureAtHand(LxPanoInfo *pano, Arrival arrival, const View &view, int previousFrame)
{
    stopLoading();
    if (pano->image && !pano->image->isNull())
        return true;
    // The picture shown before goes first: two large pictures need not fit
    // at once.
    unbindRenderers();
    m_pPanoInfo = nullptr;
    const int wait = pano->loadImageSoon([this] { pictureArrived(); });
    if (wait == 0)
        return true;
    m_loading = pano;
    m_loadingWait = wait;
    m_arrival = arrival;
    m_arrivalView = view;
    m_arrivalPreviousFrame = previousFrame;
    m_bMoving = false;
    followMotion();
    m_unshown = nullptr;
    m_unshownNotice.clear();
    // Taking a picture back after a publish, the frame drawn last stays on
    // show, and the items where they stand; otherwise nothing of the
    // panorama shown before stays.
    m_showsLoading = arrival != Arrival::AtView;
    if (m_showsLoading) {
        blank();
        putItemsAway(pano);
    }
    update();
    return false;
}

void LxPlayer::pictureArrived()
{
    LxPanoInfo *const pano = m_loading.get();
    m_loading = nullptr;
    m_loadingWait = 0;
    m_showsLoading = false;
    if (!pano)
        return;
    if (!pano->image || pano->image->isNull()) {
        showWithoutPicture(pano);
        if (m_arrival == Arrival::Play) {
            m_bStopRequest = true;
            m_bPlaying = false;
            followMotion();
        }
        return;
    }
    switch (m_arrival) {
    case Arrival::Spin:
        switchToPanorama(pano, {pano->yawRadians(), pano->pitchRadians(), pano->fovRadians()}, false);
        break;
    case Arrival::AtView:
        switchToPanorama(pano, m_arrivalView, false);
        break;
    case Arrival::Seek:
        switchToPanorama(pano, m_arrivalView, false);
        if (m_pDocument)
            m_pDocument->PanoForTourChanged(pano);
        break;
    case Arrival::Play:
        // Playback stopped meanwhile shows the frame it stopped at.
        if (m_bPlaying && m_pCurFrame) {
            enterPlayedPanorama(pano, m_arrivalPreviousFrame);
        } else {
            switchToPanorama(pano, m_pCurFrame ? frameView(*m_pCurFrame, *pano) : View{pano->yawRadians(),
                                                                                        pano->pitchRadians(),
                                                                                        pano->fovRadians()},
                             false);
        }
        break;
    }
    if (renderView())
        update();
}

void LxPlayer::stopLoading()
{
    if (LxPanoInfo *pano = m_loading.get())
        pano->cancelImageWait(m_loadingWait);
    m_loading = nullptr;
    m_loadingWait = 0;
    m_showsLoading = false;
}

void LxPlayer::putItemsAway(LxPanoInfo *pano)
{
    const QPointF away(viewWidth() + 10000, viewHeight() + 10000);
    for (WidgetItem *item : std::as_const(pano->items)) {
        if (item && item->placedAtAnchor())
            item->setPos(away);
    }
}

void LxPlayer::showWithoutPicture(LxPanoInfo *pano)
{
    m_bMoving = false;
    followMotion();
    unbindRenderers();
    m_pPanoInfo = nullptr;
    m_unshown = pano;
    // A record that names no picture has nothing to say.
    m_unshownNotice = pano->path.isEmpty() ? QString() : pano->imageProblem();
    blank();
    // Its items stand on a picture that is not there: off the viewer, as
    // items outside the view are.
    if (!m_unshownNotice.isEmpty())
        putItemsAway(pano);
    update();
}

void LxPlayer::setPanoInfo(LxPanoInfo *pPanoInfo)
{
    if (pPanoInfo == m_pPanoInfo)
        return;
    m_pPanoInfo = nullptr;
    StopAutoPan();
    if (pPanoInfo)
        spinToScene(pPanoInfo);
    else
        clear();
}

void LxPlayer::showUnshownAgain()
{
    if (LxPanoInfo *pano = m_unshown.get(); pano && !m_pPanoInfo)
        spinToScene(pano);
}

void LxPlayer::showStoredView()
{
    StopAutoPan();
    if (m_pPanoInfo)
        spinToScene(m_pPanoInfo);
}

void LxPlayer::setPanoInfo()
{
    setPanoInfo(nullptr);
}

void LxPlayer::switchToPanorama(LxPanoInfo *pano, const View &view, bool seek)
{
    // A place read on the picture left behind says nothing of this one.
    m_readPlaces.clear();
    m_bMoving = false;
    followMotion();
    m_unshown = nullptr;
    m_unshownNotice.clear();
    if (!pano) {
        unbindRenderers();
        m_pPanoInfo = nullptr;
        return;
    }

    LxPanoPlayer *const previous = m_pPlayer;
    switch (pano->type) {
    case 0:
        m_pPlayer = &m_spherePlayer;
        break;
    case 1:
        m_pPlayer = &m_cylinderPlayer;
        break;
    case 2:
        m_pPlayer = &m_cubePlayer;
        break;
    case flatType:
        m_pPlayer = &m_flatPlayer;
        break;
    default:
        break;
    }
    // The renderer left behind must not keep the last panorama of its kind
    // (and its image) until the viewer goes.
    if (previous != m_pPlayer)
        previous->unbind();
    if (pano->type >= 0 && pano->type <= flatType) {
        m_fDragExtentX = m_fDragExtentY = pano->type == flatType ? float(viewWidth()) : quarterTurn;
    }

    if (pano != m_pPanoInfo) {
        m_pPlayer->invalidate();
        // The panorama shown before is not left on the frame of one whose
        // view cannot be drawn.
        blank();
        update();
    }
    m_pPlayer->setOutputBuffer(m_pBuffer.data(), viewWidth(), viewHeight());
    m_pPlayer->setPanoInfo(pano);
    if (view.pitch != pano->pitchRadians() || view.yaw != pano->yawRadians()
        || view.fov != pano->fovRadians()) {
        applyView(view, seek);
    }
    m_pPanoInfo = m_pPlayer->panoInfo();
    tellOfCarriedPoints(m_pPanoInfo);
}

void LxPlayer::tellOfCarriedPoints(LxPanoInfo *pano)
{
    if (!pano || pano->type != flatType)
        return;
    pano->notePointsSeen();
    const QString notice = pano->takePointsNotice();
    if (notice.isEmpty())
        return;
    QTimer::singleShot(0, this, [this, notice] { UiServices::instance().warning(shownWindow(), tr("Warning"), notice); });
}

QWidget *LxPlayer::shownWindow()
{
    // A viewer on the stage stands in the stage's scene: its own window is
    // the viewer itself, off every screen.
    if (const QGraphicsProxyWidget *proxy = window()->graphicsProxyWidget(); proxy && proxy->scene()) {
        const QList<QGraphicsView *> views = proxy->scene()->views();
        if (!views.isEmpty())
            return views.first()->window();
    }
    return window();
}

void LxPlayer::applyView(const View &view, bool seek)
{
    m_pPlayer->setPitch(view.pitch);
    m_pPlayer->setYaw(view.yaw, seek);
    m_pPlayer->setFov(view.fov);
}

LxPlayer::View LxPlayer::frameView(const LxFrameInfo &frame, const LxPanoInfo &pano)
{
    return {pano.yawToRadians(frame.yaw), pano.pitchToRadians(frame.pitch),
            pano.fovToRadians(frame.fov)};
}

bool LxPlayer::renderView()
{
    // A renderer keeps the last panorama bound after the viewer let it go
    // (cleared, blanked by a seek): that one is not drawn again.
    return m_pPanoInfo && m_pPlayer->render();
}

void LxPlayer::blank()
{
    std::fill(m_pBuffer.begin(), m_pBuffer.end(), 0u);
}

void LxPlayer::unbindRenderers()
{
    m_readPlaces.clear();
    m_spherePlayer.unbind();
    m_cylinderPlayer.unbind();
    m_cubePlayer.unbind();
    m_flatPlayer.unbind();
}

void LxPlayer::clear()
{
    stopLoading();
    unbindRenderers();
    m_pPanoInfo = nullptr;
    m_setAside = nullptr;
    m_unshown = nullptr;
    m_unshownNotice.clear();
    m_sceneSet.clear();
    m_pCurFrame = nullptr;
    m_frameSet.clear();
    blank();
    update();
}

void LxPlayer::forget(const QList<LxPanoInfo *> &panos)
{
    const LxPanoPlayer *const renderers[] = {&m_spherePlayer, &m_cylinderPlayer, &m_cubePlayer,
                                             &m_flatPlayer};
    bool refersToOne = false;
    for (const LxPanoInfo *pano : panos) {
        if (!pano)
            continue;
        refersToOne = refersToOne || pano == m_pPanoInfo || pano == m_unshown.get() || pano == m_setAside.get()
            || pano == m_loading.get() || m_sceneSet.contains(pano);
        for (const LxPanoPlayer *renderer : renderers)
            refersToOne = refersToOne || renderer->panoInfo() == pano;
    }
    if (refersToOne)
        clear();
}

QList<HeldPictures::Held> LxPlayer::heldPictures() const
{
    if (!m_pPanoInfo || !m_pPanoInfo->image || m_pPanoInfo->image->isNull())
        return {};
    const QImage &image = *m_pPanoInfo->image;
    return {{HeldPictures::pictureOf(m_pPanoInfo->path, m_pPanoInfo->name), MemoryShortage::pictureBytes(image.size()),
             image.cacheKey()}};
}

void LxPlayer::setPicturesAside()
{
    LxPanoInfo *const loading = m_loading.get();
    if (loading) {
        // A picture on its way is asked for again afterwards.
        const bool ownView = m_arrival == Arrival::AtView || m_arrival == Arrival::Seek;
        m_asideView = ownView ? m_arrivalView
                              : (m_pCurFrame && m_arrival == Arrival::Play
                                     ? frameView(*m_pCurFrame, *loading)
                                     : View{loading->yawRadians(), loading->pitchRadians(), loading->fovRadians()});
        stopLoading();
        StopAutoPan();
        m_setAside = loading;
        return;
    }
    if (!m_pPanoInfo)
        return;
    StopAutoPan();
    m_asideView = {m_pPlayer->yaw(), m_pPlayer->pitch(), m_pPlayer->fov()};
    m_setAside = m_pPanoInfo;
    // The frame keeps what it shows; the items stay where they stand.
    unbindRenderers();
    m_pPanoInfo = nullptr;
}

void LxPlayer::takePicturesBack()
{
    LxPanoInfo *const pano = m_setAside.get();
    m_setAside = nullptr;
    if (!pano || m_pPanoInfo)
        return;
    if (!pictureAtHand(pano, Arrival::AtView, m_asideView))
        return;
    if (!pano->image || pano->image->isNull()) {
        showWithoutPicture(pano);
        return;
    }
    switchToPanorama(pano, m_asideView, false);
    if (renderView())
        update();
}

void LxPlayer::setWidgetType(int wtType)
{
    m_nWidgetType = wtType;
    if (wtType == sceneViewerTool)
        setCursor(sceneViewerCursor());
    else
        setCursor(Qt::ArrowCursor);
}

void LxPlayer::SetYaw(float v) { m_pPlayer->setYaw(v, false); }
void LxPlayer::SetYawMax(float panmax) { m_pPlayer->setYawMax(panmax); }
void LxPlayer::SetYawMin(float panmin) { m_pPlayer->setYawMin(panmin); }
void LxPlayer::SetPitch(float tilt) { m_pPlayer->setPitch(tilt); }
void LxPlayer::SetPitchMax(float tiltmax) { m_pPlayer->setPitchMax(tiltmax); }
void LxPlayer::SetPitchMin(float tiltmin) { m_pPlayer->setPitchMin(tiltmin); }
void LxPlayer::SetFov(float fov) { m_pPlayer->setFov(fov); }
void LxPlayer::SetFovMax(float fovmax) { m_pPlayer->setFovMax(fovmax); }
void LxPlayer::SetFovMin(float fovmin) { m_pPlayer->setFovMin(fovmin); }

// --- motion ---

void LxPlayer::setSpeed(float yaw, float pitch, float fov)
{
    m_fYawSpeed = yaw / 1000;
    m_fPitchSpeed = pitch / 1000;
    m_fFovSpeed = fov / 1000;
}

void LxPlayer::startMotion(float yaw, float pitch, float fov)
{
    if (!m_pPanoInfo)
        return;
    setPlaying(false);
    m_bMoving = true;
    setSpeed(yaw, pitch, fov);
    followMotion();
}

void LxPlayer::StopAutoPan()
{
    m_bMoving = false;
    setPlaying(false);
}

void LxPlayer::zoomIn()
{
    zoomBy(1);
}

void LxPlayer::zoomOut()
{
    zoomBy(-1);
}

void LxPlayer::zoomBy(double steps)
{
    if (!m_pPanoInfo)
        return;
    // A zoom stops what moves the view, and is over at once: nothing goes
    // on zooming after the wheel stopped.
    StopAutoPan();
    m_pPlayer->scaleField(std::pow(zoomStep, -steps));
    if (renderView())
        update();
}

void LxPlayer::timerEvent(QTimerEvent *)
{
    if (m_bMoving) {
        const int tick = now();
        const int elapsed = m_nLastTick == -1 ? 10 : tick - m_nLastTick;
        m_nLastTick = tick;
        m_pPlayer->moveView(elapsed * m_fYawSpeed, elapsed * m_fPitchSpeed, elapsed * m_fFovSpeed);
    } else {
        m_nLastTick = -1;
    }

    if (m_bPlaying)
        playStep();

    if (m_bMoving || m_bPlaying) {
        if (renderView()) {
            update();
            if (m_bPlaying)
                reportPassTime(m_pCurFrame ? m_pCurFrame->time : -1);
        } else if (m_bPlaying) {
            if (!m_pCurFrame)
                reportPassTime(-1);
            else if (m_pCurFrame->direction == 3)
                reportPassTime(m_pCurFrame->time);
        }
    }

    if (m_bStopRequest)
        setPlaying(false);
    followMotion();
}

// --- mouse and keys ---

void LxPlayer::mousePressEvent(QMouseEvent *event)
{
    if (m_nWidgetType == WidgetType::GroupSelectTool)
        event->ignore();   // the stage selects with the same press
    if (!m_pPanoInfo || !m_bInteractive)
        return;
    setFocus(Qt::OtherFocusReason);
    StopAutoPan();
    setSpeed(0, 0, 0);
    const QPoint point = event->position().toPoint();
    m_nPressX = point.x();
    m_nPressY = point.y();
    m_bMoving = true;
    followMotion();
}

void LxPlayer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_nWidgetType == WidgetType::GroupSelectTool)
        event->ignore();
    if (event->buttons() != Qt::LeftButton || !m_pPanoInfo || !m_bInteractive)
        return;
    // The view turns with the pointer's distance from the press point, not
    // with its own movement.
    const QPoint point = event->position().toPoint();
    setSpeed(15 * (point.x() - m_nPressX) * m_fDragExtentX / viewWidth(),
             15 * (point.y() - m_nPressY) * m_fDragExtentY / viewHeight(), 0);
}

void LxPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_nWidgetType == WidgetType::GroupSelectTool)
        event->ignore();
    if (m_pPanoInfo && m_bInteractive) {
        m_bMoving = false;
        followMotion();
        if (m_pPanoInfo->type == flatType)
            setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void LxPlayer::mouseDoubleClickEvent(QMouseEvent *)
{
}

void LxPlayer::wheelEvent(QWheelEvent *event)
{
    if (m_bInteractive) {
        // A notch (120) is one step; a touchpad's smaller turns make parts
        // of one. A wheel turned sideways zooms as one turned up or down.
        const QPoint angle = event->angleDelta();
        const int turned = angle.y() != 0 ? angle.y() : angle.x();
        if (turned != 0)
            zoomBy(turned / 120.0);
        else if (event->phase() == Qt::NoScrollPhase)
            zoomOut();   // a plain wheel event that turned by nothing
    }
    QWidget::wheelEvent(event);
}

// The viewer has no keyboard navigation.
void LxPlayer::keyPressEvent(QKeyEvent *)
{
}

void LxPlayer::keyReleaseEvent(QKeyEvent *)
{
}

void LxPlayer::focusOutEvent(QFocusEvent *)
{
}

// --- painting and size ---

void LxPlayer::paintEvent(QPaintEvent *)
{
    // The frame buffer is drawn where it is, never copied.
    const QImage frame(reinterpret_cast<const uchar *>(m_pBuffer.data()), viewWidth(),
                       viewHeight(), viewWidth() * int(sizeof(uint32_t)), QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, frame);
    if (!m_pPanoInfo) {
        QString notice = unshownNotice();
        if (notice.isEmpty() && m_showsLoading && m_loading)
            notice = tr("Reading the picture of \"%1\"...").arg(m_loading->name);
        if (!notice.isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, notice);
        }
        return;
    }
    painter.end();

    // An undo step may have changed the panorama's items since the last
    // frame was drawn.
    m_pPlayer->followItemList();
    placeItems();
    emit YawPitchFovChanged(m_pPanoInfo, int(yawDegrees()), int(pitchDegrees()),
                            int(fovDegrees()));
}

qreal LxPlayer::itemScale() const
{
    // On a flat picture (a plan, a flat panorama) items keep their own size
    // at every zoom, as the published tours draw them over the picture: a
    // plan of many pixels shown whole leaves them as large as on a small
    // one, to be seen and grabbed.
    if (!m_pPanoInfo || m_pPanoInfo->type == flatType)
        return 1;
    // On a panorama items grow as the view zooms in: scale 1 at a field of
    // 90 degrees.
    const float s = fovDegrees() / 90;
    // A renderer with no view yet gives no usable ratio: items keep their
    // natural size.
    if (!(std::isfinite(s) && s > 0))
        return 1;
    return 1 / s;
}

QRectF LxPlayer::pictureArea() const
{
    const QRectF view(0, 0, viewWidth(), viewHeight());
    if (!m_pPanoInfo || m_pPlayer != &m_flatPlayer)
        return view;
    const QRectF drawn = QRectF(m_flatPlayer.targetRect()).intersected(view);
    return drawn.isEmpty() ? view : drawn;
}

void LxPlayer::placeItems()
{
    // Without a view no point of the picture shows anywhere: the items stay
    // where they stand (one taken off and put back, by undo, where it stood)
    // instead of going where the renderer keeps points it has not projected.
    if (!m_pPlayer->hasView())
        return;
    const qreal scale = itemScale();
    const QVector<WidgetItem *> &items = m_pPanoInfo->items;
    for (int i = 0; i < items.size(); ++i) {
        WidgetItem *item = items.at(i);
        if (!item)
            continue;
        // An item stored by its stage position stays there; another viewer
        // of the same panorama (a dialog's, a panel's) shows its own view
        // and leaves the items of the viewer they sit on where it put them.
        if (!item->placedAtAnchor() || (item->player && item->player != this))
            continue;
        // A polygon places itself over its vertices, unscaled.
        if (item->placeOnViewer(this, QSizeF(viewWidth(), viewHeight())))
            continue;
        const int x = m_pPlayer->itemScreenX(i);
        const int y = m_pPlayer->itemScreenY(i);
        const QRectF rect = item->rect();
        // Scaled about its middle, the item stays centred on its point.
        item->setDrawnScale(scale);
        // Selected or not, an item stands over its point of the panorama;
        // only one the author is dragging or resizing stays under the
        // pointer, and takes its new point when let go.
        const QPointF place(x - int(rect.width()) / 2, y - int(rect.height()) / 2);
        if (item->isHeldByPointer() || item->pos() == place)
            continue;
        if (standsWhereItsPointWasRead(*item, QPoint(x, y)))
            continue;
        m_readPlaces.remove(item);
        item->setPos(place);
        if (item->isSelected() && m_pDocument)
            emit m_pDocument->itemMovedWithView(item);
    }
}

void LxPlayer::resizeEvent(QResizeEvent *event)
{
    const int w = std::min(event->size().width(), maxViewSide);
    const int h = std::min(event->size().height(), maxViewSide);
    if (w < 1 || h < 1)
        return;
    // A flat picture's field is the number of its pixels across the view,
    // whatever the view's size: a plan taken while the map viewer had
    // another size (its own before the stage sized it, the map viewer
    // item's) shows at its stored field once it has its size.
    const bool keepsField = m_pPlayer == &m_flatPlayer;
    if (w != viewWidth() || h != viewHeight()) {
        if (!keepsField)
            m_pPlayer->setFov(m_pPlayer->fov() * viewWidth() / w);
        m_rcView.setRight(m_rcView.left() + w - 1);
        m_rcView.setBottom(m_rcView.top() + h - 1);
    }
    m_pBuffer.assign(size_t(w) * size_t(h), 0);
    // The renderer always gets the new buffer: it must never keep the freed one.
    m_pPlayer->setOutputBuffer(m_pBuffer.data(), w, h);
    if (m_pPlayer->panoInfo()) {
        if (!keepsField)
            m_pPlayer->setFov(m_pPlayer->fov() + 1.0f);
        m_pPlayer->invalidate();
        if (renderView())
            update();
    }
}

// --- tour playback ---

void LxPlayer::setTour(LxTour *pTour)
{
    if (!pTour)
        return;
    StopAutoPan();
    // A picture on its way for the tour's frames is not waited for.
    if (m_loading && (m_arrival == Arrival::Seek || m_arrival == Arrival::Play))
        stopLoading();
    m_sceneSet.clear();
    m_pCurFrame = nullptr;
    m_frameSet.clear();
    // The clock and the frame indexes belong to the tour played before; left
    // standing, the next play would carry on from its time. A seek to the
    // new tour's start sets them again when that start is in range.
    m_frameSet.reset();
    for (LxPanoInfo *pano : pTour->panoramas())
        m_sceneSet.append(pano);
    const QList<LxFrameInfo *> &frames = pTour->keyFrames(0);
    for (const LxFrameInfo *frame : frames)
        m_frameSet.append(frame->clone());
    if (!frames.isEmpty())
        seekTime(frames.first()->time);
}

void LxPlayer::PlayPath()
{
    setFocus(Qt::OtherFocusReason);
    m_bMoving = false;
    setPlaying(true);
}

void LxPlayer::PausePath()
{
    m_bStopRequest = true;
}

void LxPlayer::PlayPathStop()
{
    m_bStopRequest = true;
    m_frameSet.reset();
    // Back at the start the viewer shows the first key frame's view, which
    // may come later than 0 s.
    seekTime(m_frameSet.count() > 0 ? m_frameSet.firstTime() : 0);
}

void LxPlayer::seek(int nSecond)
{
    seekTime(nSecond * 1000);
}

void LxPlayer::seekTime(int ms)
{
    StopAutoPan();
    const bool inRange = m_frameSet.count() > 0 && ms >= 0 && ms >= m_frameSet.firstTime()
        && ms <= m_frameSet.lastTime();
    if (!inRange) {
        stopLoading();
        m_pPlayer->releaseImage();
        m_pPanoInfo = nullptr;
        m_pCurFrame = nullptr;
        blank();
        update();
        return;
    }

    // The clock stops at the frame found, so that playing goes on from there.
    m_frameSet.resume();
    const int tick = now();
    m_frameSet.setStartTick(tick);
    m_frameSet.pause();
    const LxFrameInfo *frame = m_frameSet.frameAt(tick + ms);
    m_frameSet.shiftClock(m_frameSet.currentTime());

    if (frame) {
        if (m_pPanoInfo && m_pPanoInfo->path == frame->path) {
            applyView(frameView(*frame, *m_pPanoInfo), false);
        } else if (m_frameSet.state() != FrameSet::BetweenPanoramas) {
            if (LxPanoInfo *pano = m_sceneSet.panoForFrame(frame)) {
                const View view = frameView(*frame, *pano);
                if (pano == m_loading.get()) {
                    m_arrival = Arrival::Seek;
                    m_arrivalView = view;
                } else if (pictureAtHand(pano, Arrival::Seek, view)) {
                    if (pano->image && !pano->image->isNull())
                        switchToPanorama(pano, view, false);
                    else
                        showWithoutPicture(pano);
                    if (m_pDocument)
                        m_pDocument->PanoForTourChanged(pano);
                }
            }
        }
    }
    if (renderView())
        update();
}

void LxPlayer::setPlaying(bool on)
{
    if (on && m_sceneSet.count() > 0 && m_frameSet.count() > 0) {
        m_bPlaying = true;
        m_bStopRequest = false;
        m_nLastPassTime = -1;
        m_frameSet.resume();
    } else {
        reportPassTime(-1);
        m_frameSet.pause();
        m_bPlaying = false;
    }
    followMotion();
}

void LxPlayer::reportPassTime(int ms)
{
    if (!m_bPlaying)
        return;
    if (ms == -1) {
        emit passTimeChanged(m_nLastPassTime - 1000);
    } else if (ms > m_nLastPassTime) {
        m_nLastPassTime = ms;
        emit passTimeChanged(ms - 1000);
    }
}

void LxPlayer::playStep()
{
    // Playback waits, its clock paused, while the picture of the panorama
    // it enters is on its way.
    if (m_loading)
        return;
    const int prev = m_frameSet.currentIndex();
    if (prev == -1) {
        // The tour starts at its first key frame, a second early when the
        // first panorama still has to be shown.
        m_frameSet.setStartTick(now());
        m_pCurFrame = m_frameSet.selectFrame(0);
        if (m_pPanoInfo && m_pCurFrame && m_pPanoInfo->path == m_pCurFrame->path)
            m_frameSet.shiftClock(m_frameSet.firstTime());
        else
            m_frameSet.shiftClock(m_frameSet.firstTime() - 1000);
    } else {
        m_pCurFrame = m_frameSet.frameAt(now());
        switch (m_frameSet.state()) {
        case FrameSet::NoFrame:
            PlayPathStop();
            break;
        case FrameSet::AtEnd:
            if (m_frameSet.currentIndex() - prev > 1)
                m_pCurFrame = m_frameSet.selectFrame(prev + 1);
            else
                PlayPathStop();   // leaves the frame found for 0 s, or none
            break;
        default:
            // Never skip a key frame: step to the next one first.
            if (m_frameSet.currentIndex() - prev > 1)
                m_pCurFrame = m_frameSet.selectFrame(prev + 1);
            break;
        }
    }

    if (!m_pCurFrame) {
        m_bPlaying = false;
        m_bStopRequest = true;
        return;
    }

    if (m_pPanoInfo && m_pPanoInfo->path == m_pCurFrame->path) {
        applyView(frameView(*m_pCurFrame, *m_pPanoInfo), true);
        return;
    }

    // Another panorama: the time spent loading it does not count.
    m_frameSet.pause();
    LxPanoInfo *pano = m_sceneSet.panoForFrame(m_pCurFrame);
    if (!pano) {
        // Nothing of the panorama before stays on show.
        switchToPanorama(nullptr, {}, false);
        m_bStopRequest = true;
        m_bPlaying = false;
        return;
    }
    if (pictureAtHand(pano, Arrival::Play, View(), prev))
        enterPlayedPanorama(pano, prev);
}

void LxPlayer::enterPlayedPanorama(LxPanoInfo *pano, int prev)
{
    if (!pano->image || pano->image->isNull()) {
        showWithoutPicture(pano);
        m_bStopRequest = true;
        m_bPlaying = false;
        return;
    }
    const View view = frameView(*m_pCurFrame, *pano);

    int gap = 0;
    if (prev != -1) {
        // The tour time jumps over the span between the old panorama's last
        // key frame and the new one's first.
        const LxFrameInfo *before = m_frameSet.loadFrame(prev);
        const QString beforePath = before->path;
        const int beforeTime = before->time;
        const LxFrameInfo *after = m_frameSet.loadFrame(prev + 1);
        if (after->path != beforePath)
            gap = after->time - beforeTime;
    }

    switchToPanorama(pano, view, true);
    if (m_pDocument)
        m_pDocument->PanoForTourChanged(pano);
    m_frameSet.resume();
    if (prev == -1)
        m_frameSet.shiftClock(1000);
    else if (gap != 0)
        m_frameSet.shiftClock(gap);
}
