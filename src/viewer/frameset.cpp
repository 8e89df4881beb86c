/*
 * Finds the frame to show for a clock value: the start tick is subtracted to get the tour time, a
 * binary search finds the key frames around it, and their views are blended. Results are copies
 * held in the object, which a later call of the same kind overwrites. A search sets the found
 * index and time; selectFrame and frameAt then make these current as well.
 */
#include "viewer/frameset.h"

#include "viewer/tickclock.h"

#include <QtGlobal>

FrameSet::FrameSet()
    : m_clock(&TickClock::system())
{
}

FrameSet::~FrameSet()
{
    qDeleteAll(m_frames);
}

void FrameSet::setClock(const TickClock *clock)
{
    m_clock = clock ? clock : &TickClock::system();
}

int FrameSet::lastTime() const
{
    return m_frames.isEmpty() ? 0 : m_frames.last()->time;
}

void FrameSet::pause()
{
    if (m_bPaused)
        return;
    m_bPaused = true;
    m_nPauseTick = m_clock->now();
}

void FrameSet::resume()
{
    if (!m_bPaused)
        return;
    m_bPaused = false;
    // Moves the start on by the length of the pause, so tour time continues where it stopped:
    // start 1000, paused at 5000 and resumed at 8000 gives start 4000, and the tour time is 4000
    // again.
    m_nStartTick += m_clock->now() - m_nPauseTick;
}

void FrameSet::reset()
{
    m_nStartTick = -1;
    m_nPauseTick = 0;
    m_bPaused = false;
    m_nCurTime = m_nFoundTime = -1;
    m_nCurIndex = m_nFoundIndex = -1;
}

void FrameSet::append(LxFrameInfo *copy)
{
    if (!copy)
        return;
    if (m_frames.isEmpty())
        m_nFirstTime = copy->time;
    // Nothing is sorted here; the search in lookup needs the frames appended in time order.
    m_frames.append(copy);
}

void FrameSet::clear()
{
    qDeleteAll(m_frames);
    m_frames.clear();
}

LxFrameInfo *FrameSet::loadFrame(int index)
{
    if (m_frames.isEmpty()) {
        m_nFoundIndex = m_nFoundTime = -1;
        return nullptr;
    }
    index = qBound(0, index, m_frames.size() - 1);
    m_loaded = *m_frames.at(index);
    m_nFoundIndex = index;
    m_nFoundTime = m_loaded.time;
    return &m_loaded;
}

LxFrameInfo *FrameSet::selectFrame(int index)
{
    return makeCurrent(loadFrame(index));
}

LxFrameInfo *FrameSet::lookup(int tick)
{
    const int t = tick - m_nStartTick;
    const int n = m_frames.size();
    if (n == 0 || t < 0) {
        m_nState = NoFrame;
        m_nFoundIndex = m_nFoundTime = -1;
        return nullptr;
    }

    if (t >= m_frames.last()->time || n == 1) {
        m_nState = AtEnd;
        m_nFoundIndex = n - 1;
        m_interpolated = *m_frames.last();
        m_nFoundTime = m_interpolated.time;
        return &m_interpolated;
    }

    // The last frame lies after t here, so hi starts beyond the moment. The loop narrows the range
    // to two neighbours, or to one frame when a middle time matches exactly.
    int lo = 0;
    int hi = n - 1;
    int mid = hi / 2;
    while (hi - lo > 1) {
        const int midTime = m_frames.at(mid)->time;
        if (midTime < t) {
            lo = mid;
            mid = (mid + hi) / 2;
        } else if (midTime > t) {
            hi = mid;
            mid = (mid + lo) / 2;
        } else {
            lo = hi = mid;
        }
    }

    const LxFrameInfo &a = *m_frames.at(lo);
    const LxFrameInfo &b = *m_frames.at(hi);
    m_nState = OnFrame;
    m_nFoundIndex = lo;
    if (lo == hi) {
        m_interpolated = a;
    } else if (a.path == b.path) {
        interpolate(a, b, t);
    } else if (a.time == t) {
        m_interpolated = a;
    } else if (b.time == t) {
        m_interpolated = b;
        m_nFoundIndex = hi;
    } else {
        // Views of two panoramas are not blended: the next key frame is given with its own time,
        // which is later than t.
        m_interpolated = b;
        m_nFoundIndex = hi;
        m_nState = BetweenPanoramas;
    }
    m_nFoundTime = m_interpolated.time;
    return &m_interpolated;
}

LxFrameInfo *FrameSet::frameAt(int tick)
{
    return makeCurrent(lookup(tick));
}

LxFrameInfo *FrameSet::makeCurrent(LxFrameInfo *found)
{
    m_nCurTime = m_nFoundTime;
    m_nCurIndex = m_nFoundIndex;
    return found;
}

void FrameSet::interpolate(const LxFrameInfo &a, const LxFrameInfo &b, int t)
{
    // Two key frames at one time cannot be between each other: the later
    // one holds from that moment on.
    const float w = b.time == a.time ? 1.0f : float(t - a.time) / float(b.time - a.time);

    int direction = a.direction;
    if (a.yaw == b.yaw && a.fov != b.fov)
        direction = 3;   // a zoom on the spot, not a full turn

    // The frame is a's, with the view and the time of the moment.
    m_interpolated = a;
    m_interpolated.time = t;
    m_interpolated.direction = direction;
    m_interpolated.yaw = interpolateYaw(a.yaw, b.yaw, w, direction);
    m_interpolated.pitch = (1 - w) * a.pitch + w * b.pitch;
    m_interpolated.fov = (1 - w) * a.fov + w * b.fov;
}

float FrameSet::interpolateYaw(float from, float to, float w, int direction)
{
    if (direction == 1) {
        // Equal yaws get the 360 too, which makes a full turn. From 350 to 10 the target becomes
        // 370, so w 0.25 gives 355 and w 0.75 gives 365.
        if (from >= to)
            to += 360;
    } else if (direction == 2) {
        if (to >= from)
            from += 360;
    }
    return (1 - w) * from + w * to;
}
