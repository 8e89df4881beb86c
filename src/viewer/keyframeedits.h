// The key-frame edits of the tour timeline as plain operations on a tour:
// the cursor second, the selection with its shift anchor and drag floor,
// insert, delete, clear, drag and appending panoramas. The frame editor draws
// this state and routes its mouse, menu and drop events here.
#pragma once

#include <QList>
#include <QtCore/qnamespace.h>

class LxFrameInfo;
class LxLayer;
class LxPanoInfo;
class LxTour;

class KeyFrameEdits
{
public:
    // The whole second a key frame stands at.
    static int secondOf(const LxFrameInfo *frame);

    // The tour shown and edited (not owned; may be null). Another tour
    // empties the selection.
    void setTour(LxTour *tour);
    LxTour *tour() const { return m_tour; }

    // The layer edited: the tour's current layer, its first one when the
    // index is out of range, none without layers.
    LxLayer *currentLayer() const;

    // Makes the layer at the index current; false when there is no such
    // layer or it is current already. The selection stays with its layer.
    bool selectLayer(int index);

    // The second the cursor stands on: the target of insert, delete and seek.
    int cursorSecond() const { return m_cursorSecond; }
    void setCursorSecond(int second) { m_cursorSecond = second; }

    // A press on the second: the cursor goes there and the frames of the
    // current layer are selected as a click with the modifiers selects them
    // (Shift from the last press to here, Ctrl toggles one). When frames are
    // selected afterwards, a drag begins.
    void press(int second, Qt::KeyboardModifiers modifiers);
    // Carries the selected frames, and every later one, so that the cursor
    // comes to the second; they never reach the second of the frame before
    // them. False when the second lies on or before that floor: nothing
    // changed and nothing needs drawing.
    bool dragTo(int second);
    // Ends the drag; true when it moved frames of the tour's first layer,
    // the one the viewer plays.
    bool release();
    bool isDragging() const { return m_dragging; }

    // A key frame of the panorama at the cursor with the view given, the
    // frames from the cursor on a second later; past the layer's end a whole
    // segment of the panorama. False, with nothing changed, without a tour,
    // a layer or a panorama, or with the cursor before the start.
    bool insertKeyFrame(LxPanoInfo *pano, float yaw, float pitch, float fov);
    // Removes the first key frame on the cursor's second, if there is one;
    // true when one went.
    bool deleteKeyFrame();
    // Removes every key frame of the current layer.
    void clearKeyFrames();
    // Appends a segment of each panorama after the current layer's end, in
    // order; returns how many were appended.
    int appendPanoramas(const QList<LxPanoInfo *> &panos);

    const QList<LxFrameInfo *> &selection() const { return m_selection; }
    bool isSelected(const LxFrameInfo *frame) const;
    void clearSelection();
    // Lets go of the selected key frames that show one of the panoramas,
    // which are about to be deleted with their frames.
    void forgetPanoramas(const QList<LxPanoInfo *> &panos);

private:
    const QList<LxFrameInfo *> &currentFrames() const;

    LxTour *m_tour = nullptr;
    int m_cursorSecond = 0;
    int m_anchorSecond = -1;
    int m_floorSecond = -1;
    int m_dragDelta = 0;
    bool m_dragging = false;
    QList<LxFrameInfo *> m_selection;   // sorted by time, not owned
    const LxLayer *m_selectionLayer = nullptr;
};
