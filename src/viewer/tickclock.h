// The millisecond tick counter that the viewer's motion and tour playback
// read. The program uses the monotonic clock; tests install one they move
// by hand, so that playback and motion run without waiting.
#pragma once

class TickClock
{
public:
    virtual ~TickClock();

    // Milliseconds since an arbitrary fixed start; never goes back.
    virtual int now() const;

    // The monotonic clock shared by every viewer that was given no other.
    static const TickClock &system();
};
