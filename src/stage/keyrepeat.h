// Follows the keys pressed on the stage to tell a key held down from a key
// pressed again. A window system marks the repeats of a held key only when
// it sees the next press in time; on a busy machine most come unmarked, as a
// release and a press that follow each other closely. A press counts as a
// repeat of the key before it when nothing else came between and the key
// was down all along, or up no longer than the keyboard takes between two
// repeats: by the window system's times where the events carry them, else
// by the program's clock with room for a busy machine.
#pragma once

class QKeyEvent;
class TickClock;

class KeyRepeat
{
public:
    // The clock that times the key's releases; the system's when null.
    void setClock(const TickClock *clock);

    // A key pressed: true when it repeats the press before it. Follows
    // this key from now on.
    bool pressed(const QKeyEvent &event);
    // A key let go; any other key than the one followed breaks the run.
    void released(const QKeyEvent &event);
    // Anything else happened (the mouse, the selection, the focus): the
    // next press is a press of its own.
    void interrupt();

    // The keyboard's time between two repeats, in milliseconds.
    static int repeatInterval();
    // The longest a key may stay up between two of its repeats as the
    // program's clock sees it, in milliseconds: the keyboard's repeat
    // interval and a margin for a busy machine.
    static int longestRepeatGap();

private:
    const TickClock *m_clock = nullptr;
    int m_key = 0; // 0: none followed
    bool m_down = false;
    int m_releasedAt = 0;
    unsigned long long m_releaseStamp = 0;
};
