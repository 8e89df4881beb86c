// The interactive panorama viewer of the stage, the dialogs and the panels:
// shows one panorama of any projection through its renderer, turns and zooms
// it with the mouse, places the panorama's items at their projected screen
// positions and plays tours.
#pragma once

#include "document/heldpictures.h"
#include "document/recordpointer.h"
#include "items/widgetitem.h"
#include "viewer/frameset.h"
#include "viewer/lxcubeplayer.h"
#include "viewer/lxcylinderplayer.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxsphereplayer.h"
#include "viewer/sceneset.h"

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <vector>

class LxDocument;
class LxFrameInfo;
class LxPanoInfo;
class LxScene;
class LxTour;
class QGraphicsProxyWidget;
class TickClock;
class WidgetItem;

class LxPlayer : public QWidget, private HeldPictures::Holder
{
    Q_OBJECT

public:
    // The longest side the viewer draws: a stage size typed or read from a
    // project file has no upper bound, and the frame buffer must stay
    // allocatable.
    static constexpr int maxViewSide = 8192;
    // The factor a notch of the wheel zooms by: a step is the same part of
    // the view however far it is zoomed.
    static constexpr double zoomStep = 1.5;

    // The stage's viewer, built without parent; navigation starts off.
    LxPlayer(LxDocument *document, LxScene *scene);
    // A viewer of its own, for previews; navigation starts on.
    explicit LxPlayer(QWidget *parent = nullptr);
    ~LxPlayer() override;

    void setProxyWidget(QGraphicsProxyWidget *proxy) { m_pProxyWidget = proxy; }
    QGraphicsProxyWidget *proxyWidget() const { return m_pProxyWidget; }
    // Whether the mouse and the wheel turn and zoom the view.
    void setInteractive(bool on) { m_bInteractive = on; }
    bool isInteractive() const { return m_bInteractive; }

    // Shows the view given in degrees (flat images: pixels); nothing without
    // a panorama.
    void setView(int yaw, int pitch, int fov);
    // Writes the panorama point and the view direction under the item's
    // centre into its panorama anchor; nothing without a panorama.
    void mapItemToPano(WidgetItem *item);
    // Whether the viewer shows the item's own panorama or map and keeps it
    // over its point there, as the view turns and zooms.
    bool placesOverItsPoint(const WidgetItem &item) const;
    // Moves the point of an item the viewer keeps over it by a step across
    // the view (one pixel for an arrow key), to the nearest place of the
    // picture where the item shows moved that way: where a screen pixel is
    // smaller than a picture pixel, the step goes on to the next picture
    // pixel. The direction stored with the point moves as the view does
    // between the two places, so that what it holds between whole pixels
    // stays. False for an item the viewer does not keep over its point.
    bool nudgeItem(WidgetItem *item, QPoint step);
    // Draws the current view again, after items changed.
    void refresh();
    // The (yaw, pitch) in degrees under each screen point; the image points
    // are appended to imagePoints, which is not cleared first.
    QVector<QPointF> mapPolygonToPano(const QVector<QPointF> &screenPoints,
                                      QVector<QPointF> &imagePoints);
    // The screen point of each panorama point; both vectors have one entry
    // a point.
    QVector<QPointF> mapPolygonToScreen(const QVector<QPointF> &yawPitchPoints,
                                        const QVector<QPointF> &imagePoints);
    // Called by the renderers for every view they draw.
    void reportView(int yaw, int pitch, int fov);

    // The view in degrees, rounded half away from zero; flat images give
    // their centre pixel (pitch negated) and width unrounded.
    float yawDegrees() const;
    float pitchDegrees() const;
    float fovDegrees() const;
    // The scale the items standing on the view are shown at: on a
    // panorama they grow as the view zooms in; on a flat picture they keep
    // their own size.
    qreal itemScale() const;
    // The part of the view the picture covers, in the viewer's coordinates:
    // the whole view, but for a flat picture that leaves part of it empty
    // (a floor plan zoomed out, or moved partly out of sight).
    QRectF pictureArea() const;

    LxPanoInfo *panoInfo() const { return m_pPanoInfo; }
    // Whether the viewer draws a view of the panorama it holds: one whose
    // view limits leave no view of its picture has no point under the
    // view, and nothing is placed on it.
    bool showsView() const { return m_pPanoInfo && m_pPlayer->hasView(); }
    // While the viewer holds a panorama whose picture it cannot show (too
    // large, missing, no regular file, ...): that panorama, and why, which
    // the viewer writes on its empty frame. Null and empty otherwise, and
    // for a panorama that names no picture at all.
    LxPanoInfo *unshownPanorama() const { return m_unshownNotice.isEmpty() ? nullptr : m_unshown.get(); }
    QString unshownNotice() const { return m_unshown ? m_unshownNotice : QString(); }
    // While the picture of the panorama to show is read away from the
    // window's thread (a large one, see LxPanoInfo::loadImageSoon): that
    // panorama. The viewer then holds none, its items are off it, and it
    // says on its frame that the picture is on its way; the panorama shows
    // once the picture is there, unless another was asked for meanwhile.
    LxPanoInfo *loadingPanorama() const { return m_loading.get(); }
    LxPanoPlayer *renderer() const { return m_pPlayer; }
    QRect viewport() const { return m_rcView; }
    bool isMoving() const { return m_bMoving; }
    bool isPlaying() const { return m_bPlaying; }
    // The frame tour playback showed last, or null.
    const LxFrameInfo *currentFrame() const { return m_pCurFrame; }

    // The clock of motion and playback (not owned; null puts the system
    // clock back).
    void setClock(const TickClock *clock);

signals:
    // Tour time in ms, less the second that playback starts early.
    void passTimeChanged(int nTime);
    void YawPitchFovChanged(LxPanoInfo *pPanoInfo, int yaw, int pitch, int fov);

public slots:
    // Shows the panorama at its initial view. One whose picture cannot be
    // shown leaves the viewer empty, saying why (unshownNotice()), and its
    // items off the viewer: nothing of the panorama shown before stays.
    void spinToScene(LxPanoInfo *pano);
    // Tries again to show the panorama whose picture it could not show,
    // read afresh from the path its record names now.
    void showUnshownAgain();
    // Shows the panorama it shows at its stored view again: the motion
    // stops, and the view the author turned or zoomed to goes.
    void showStoredView();
    void setTour(LxTour *pTour);
    void setPanoInfo(LxPanoInfo *pPanoInfo);
    void setPanoInfo();
    void PlayPath();
    // Playback stops at the next tick, the clock where it is.
    void PausePath();
    void PlayPathStop();
    void seek(int nSecond);
    // Shows the tour at the time in ms; blank outside its key frames.
    void seekTime(int ms);
    void StopAutoPan();
    // One step of the wheel: the field shrinks or grows by zoomStep, and
    // the view stands still again.
    void zoomIn();
    void zoomOut();
    // Shows nothing and lets every panorama go: afterwards the records the
    // viewer showed may be deleted.
    void clear();
    // Clears the viewer when it shows, binds or plays a tour through one of
    // the panoramas, which are about to be deleted.
    void forget(const QList<LxPanoInfo *> &panos);
    void setWidgetType(int wtType);
    // The view in renderer units, handed to the current renderer.
    void SetYaw(float v);
    void SetYawMax(float panmax);
    void SetYawMin(float panmin);
    void SetPitch(float tilt);
    void SetPitchMax(float tiltmax);
    void SetPitchMin(float tiltmin);
    void SetFov(float fov);
    void SetFovMax(float fovmax);
    void SetFovMin(float fovmin);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // A view in the units of one renderer.
    struct View
    {
        float yaw = 0;
        float pitch = 0;
        float fov = 0;
    };

    // What the viewer does with a panorama whose picture it waits for, once
    // the picture is there: shows it at its initial view, at a view of its
    // own, at a key frame's view the timeline sought, or plays on.
    enum class Arrival { Spin, AtView, Seek, Play };

    void init();
    // Every viewer is one of the holders of large pictures: while a publish
    // reads the panoramas, it lets go of its own, keeps its last frame on
    // show, and notes a panorama asked for meanwhile; afterwards it takes
    // its picture back, at the view it had.
    QList<HeldPictures::Held> heldPictures() const override;
    void setPicturesAside() override;
    void takePicturesBack() override;
    // Whether the panorama's picture is at hand: held, or read at once
    // (see its image for whether it could be). Otherwise the viewer waits
    // for it as the arrival says, lets go of the picture it showed, and
    // shows that the picture is on its way.
    bool pictureAtHand(LxPanoInfo *pano, Arrival arrival, const View &view, int previousFrame = -1);
    void pictureArrived();
    // The panorama waited for is no longer wanted.
    void stopLoading();
    // Puts the items of a panorama the viewer does not show off the viewer,
    // as items outside the view are.
    void putItemsAway(LxPanoInfo *pano);
    // Goes on playing into a panorama whose picture is at hand.
    void enterPlayedPanorama(LxPanoInfo *pano, int previousFrame);
    void setSpeed(float yaw, float pitch, float fov);
    // Zooms in by that many steps (out for a negative number) at once.
    void zoomBy(double steps);
    // Starts the tick when the view moves or a tour plays, and stops it
    // when neither does.
    void followMotion();
    void startMotion(float yaw, float pitch, float fov);
    void switchToPanorama(LxPanoInfo *pano, const View &view, bool seek);
    // Notes that the author sees the shown flat picture's points, and tells
    // the author, once, where the picture changed since they were taken on
    // it in a way the program cannot tell (LxPanoInfo::takePointsNotice());
    // after the viewer's own work, not inside it.
    void tellOfCarriedPoints(LxPanoInfo *pano);
    // The window the viewer is seen in, over which its messages show: the
    // project's for a viewer on the stage.
    QWidget *shownWindow();
    void applyView(const View &view, bool seek);
    static View frameView(const LxFrameInfo &frame, const LxPanoInfo &pano);
    // Draws the shown panorama into the buffer; false when nothing was drawn.
    bool renderView();
    void blank();
    void unbindRenderers();
    // Lets the renderers go and leaves the frame empty for a panorama whose
    // picture did not load.
    void showWithoutPicture(LxPanoInfo *pano);
    void placeItems();
    // What a point of the panorama is drawn under: the renderer, its view
    // and the size of the view.
    struct ShownView
    {
        const LxPanoPlayer *renderer = nullptr;
        float yaw = 0;
        float pitch = 0;
        float fov = 0;
        QSize size;
        bool operator==(const ShownView &other) const
        {
            return renderer == other.renderer && yaw == other.yaw && pitch == other.pitch && fov == other.fov
                && size == other.size;
        }
    };
    ShownView shownView() const;
    // The pixel under an item's centre at its place.
    static QPoint centrePixel(const WidgetItem &item);
    // Whether the item stands where its point was read from, under the
    // view it was read under, with the point shown at that pixel or near.
    bool standsWhereItsPointWasRead(const WidgetItem &item, QPoint shownAt) const;
    void setPlaying(bool on);
    void reportPassTime(int ms);
    void playStep();
    int now() const;
    int viewWidth() const { return m_rcView.width(); }
    int viewHeight() const { return m_rcView.height(); }

    LxDocument *m_pDocument = nullptr;
    LxScene *m_pScene = nullptr;
    QGraphicsProxyWidget *m_pProxyWidget = nullptr;
    bool m_bInteractive = false;
    QRect m_rcView = QRect(0, 0, 100, 50);
    std::vector<uint32_t> m_pBuffer;
    LxPanoPlayer *m_pPlayer;
    LxSpherePlayer m_spherePlayer;
    LxCylinderPlayer m_cylinderPlayer;
    LxCubePlayer m_cubePlayer;
    LxFlatPlayer m_flatPlayer;
    LxPanoInfo *m_pPanoInfo = nullptr;
    RecordPointer<LxPanoInfo> m_unshown;   // held without its picture
    // The panorama to show again, at that view, once pictures are no longer
    // set aside.
    RecordPointer<LxPanoInfo> m_setAside;
    View m_asideView;
    // The panorama whose picture is on its way, and what then.
    RecordPointer<LxPanoInfo> m_loading;
    int m_loadingWait = 0;
    Arrival m_arrival = Arrival::Spin;
    View m_arrivalView;
    int m_arrivalPreviousFrame = -1;
    bool m_showsLoading = false;   // the frame says the picture is on its way
    // Where the point of each item was last read from its place, and under
    // which view. A whole picture pixel drawn back lands on one pixel of the
    // view, which may lie beside the one it was read from (and a zoomed-in
    // pixel covers several): the place the author gave an item stays while
    // the view it was read under is on show, and only another view draws the
    // item over its point again.
    struct ReadPlace
    {
        QPoint centre;
        WidgetItem::PanoAnchor anchor;
        ShownView view;
    };
    QHash<const WidgetItem *, ReadPlace> m_readPlaces;
    QString m_unshownNotice;
    SceneSet m_sceneSet;
    LxFrameInfo *m_pCurFrame = nullptr;
    FrameSet m_frameSet;
    int m_nTimerId = 0; // 0 while nothing moves
    bool m_bMoving = false;
    bool m_bPlaying = false;
    bool m_bStopRequest = false;
    float m_fYawSpeed = 0;
    float m_fPitchSpeed = 0;
    float m_fFovSpeed = 0;
    float m_fDragExtentX = 0;
    float m_fDragExtentY = 0;
    int m_nLastPassTime = -1;
    int m_nLastTick = -1;
    int m_nPressX = 0;
    int m_nPressY = 0;
    int m_nWidgetType = 0;
};
