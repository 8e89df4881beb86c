// The right-hand part of the tour timeline: a time ruler at 10 pixels a
// second, one row per layer of the tour with its key frames (20 pixels, or
// as tall as the layer editor's rows), and the play head. Clicks, drags, the context menu and panoramas dropped from
// the panorama list edit the tour's key frames in place.
#pragma once

#include "viewer/keyframeedits.h"
#include "viewer/timelinepane.h"

#include <QPointer>

class LxDocument;
class LxLayer;
class LxPanoInfo;
class LxTour;
class QAction;
class QMenu;
class QMimeData;

class FrameEditor : public TimelinePane
{
    Q_OBJECT

public:
    enum { SecondWidth = 10 };

    explicit FrameEditor(QWidget *parent = nullptr);
    ~FrameEditor() override;

    // The document whose tour is edited (drops and clears go through it);
    // forgets the selection.
    void setDocument(LxDocument *document);
    LxTour *tour() const { return m_edits.tour(); }
    const KeyFrameEdits &edits() const { return m_edits; }

    // Second cells and layer rows that fit.
    int visibleSeconds() const { return m_nVisibleSecs; }
    int visibleRows() const { return m_nVisibleRows; }

    // Moves the play head to a reported play time (tour time less one
    // second, in ms).
    void setPlayTime(int ms);
    // Back to second 0, no longer playing.
    void stopPlayHead();
    // The play head has been set going: the cursor box is no longer drawn.
    void setPlaying(bool playing);
    // Pixels from the left edge of second 0 to the play head.
    int playHeadOffset() const;

    QMenu *contextMenu() const { return m_pMenu; }

signals:
    void seek(int nSecond);
    void totalTimeChanged(int nTotalTime);
    void dataChanged();
    void tourChanged(LxTour *pTour);
    void currentLayerChanged(LxLayer *pLayer);

public slots:
    void addKeyFrame();
    void delKeyFrame();
    void clearKeyFrames();
    void addLayer();
    void YawPitchFovChanged(LxPanoInfo *pPanoInfo, int yaw, int pitch, int fov);
    void hScrollChange(int value);
    void vScrollChange(int value);
    void setTour(LxTour *pTour);
    void currentPanoChanged(LxPanoInfo *pPanoInfo);
    // Lets go of the panoramas, about to be deleted with their key frames.
    void forgetPanoramas(const QList<LxPanoInfo *> &panos);

protected:
    void renderContent(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void showContextMenu(const QPoint &pos);

private:
    void drawRuler(QPainter &painter);
    void drawGrid(QPainter &painter, int rows);
    void drawKeyFrames(QPainter &painter, int rows);
    void drawPlayHead(QPainter &painter);
    // The x of the left edge of the second's cell.
    int cellX(int second) const;
    // The panoramas a drop from this document's panorama list brings, in
    // the order of the dragged cells; none for anything else.
    QList<LxPanoInfo *> droppedPanoramas(const QMimeData *data) const;

    KeyFrameEdits m_edits;
    int m_nVisibleRows = 0;
    int m_nVisibleSecs = 0;
    int m_nFirstSec = 0;
    int m_nFirstRow = 0;
    int m_nTenths = 0;
    int m_nPixelOffset = 0;
    int m_nHoverSec = 0;
    bool m_bPlaying = false;
    QMenu *m_pMenu = nullptr;
    QAction *m_pInsertAction = nullptr;
    QAction *m_pDeleteAction = nullptr;
    QAction *m_pClearAction = nullptr;
    LxPanoInfo *m_pPanoInfo = nullptr;   // the document's; let go before it is deleted
    int m_nYaw = 0;
    int m_nPitch = 0;
    int m_nFov = 100;
    QPointer<LxDocument> m_pDocument;
};
