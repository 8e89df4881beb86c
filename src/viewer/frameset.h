// The key frames of the tour being played, with the play clock: which frame,
// or which view between two frames, belongs to a moment of the tour.
#pragma once

#include "document/lxframeinfo.h"

#include <QVector>

class TickClock;

class FrameSet
{
public:
    // What the last lookup found.
    enum State {
        OnFrame = 1,            // a key frame, or a view between two of one panorama
        BetweenPanoramas = 2,   // between key frames of different panoramas
        NoFrame = 3,            // no key frames, or a time before the clock's start
        AtEnd = 4,              // at or after the last key frame, or the only one
    };

    FrameSet();
    // Deletes the key frames.
    virtual ~FrameSet();

    FrameSet(const FrameSet &) = delete;
    FrameSet &operator=(const FrameSet &) = delete;

    // The clock read by pause, resume and the viewer (not owned; null puts
    // the system clock back).
    void setClock(const TickClock *clock);
    const TickClock &clock() const { return *m_clock; }

    int count() const { return m_frames.size(); }
    int firstTime() const { return m_nFirstTime; }
    // The last key frame's time, 0 without key frames.
    int lastTime() const;

    int startTick() const { return m_nStartTick; }
    void setStartTick(int tick) { m_nStartTick = tick; }
    // Moves the tour time forward by ms.
    void shiftClock(int ms) { m_nStartTick -= ms; }
    // While paused the tour time stands still.
    void pause();
    void resume();
    void reset();

    int state() const { return m_nState; }
    int currentIndex() const { return m_nCurIndex; }
    int currentTime() const { return m_nCurTime; }

    // Takes ownership of the copy.
    void append(LxFrameInfo *copy);
    // Deletes every key frame; the indexes, times and first time stay.
    void clear();

    // Copies the key frame at the index, brought into range, into the working
    // frame it returns; null without key frames.
    LxFrameInfo *loadFrame(int index);
    // As loadFrame, and makes that key frame the current one.
    LxFrameInfo *selectFrame(int index);
    // The frame for an absolute clock value: a copy of a key frame or a view
    // between two; null before the clock's start or without key frames.
    LxFrameInfo *lookup(int tick);
    // As lookup, and makes what was found the current frame.
    LxFrameInfo *frameAt(int tick);

    // Degrees from `from` to `to` at w in [0, 1]: direction 1 turns with
    // increasing yaw, 2 with decreasing yaw, any other straight. Not wrapped.
    static float interpolateYaw(float from, float to, float w, int direction);

private:
    // The frame last found becomes the current one.
    LxFrameInfo *makeCurrent(LxFrameInfo *found);
    void interpolate(const LxFrameInfo &a, const LxFrameInfo &b, int t);

    QVector<LxFrameInfo *> m_frames;   // owned, in time order
    int m_nStartTick = -1;             // clock value at tour time 0
    int m_nPauseTick = 0;
    bool m_bPaused = false;
    LxFrameInfo m_loaded;              // the key frame last loaded by index
    LxFrameInfo m_interpolated;        // the frame last computed for a time
    int m_nCurIndex = -1;
    int m_nFoundIndex = -1;
    int m_nCurTime = -1;
    int m_nFoundTime = -1;
    int m_nState = NoFrame;
    int m_nFirstTime = 0;
    const TickClock *m_clock;
};
