#include "stage/keyrepeat.h"

#include "viewer/tickclock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

#include <algorithm>

namespace {

// What a busy machine may add between handling a repeat's release and its
// press: the press may not even have reached the program yet.
const int busyMachineMargin = 150;

} // namespace

void KeyRepeat::setClock(const TickClock *clock)
{
    m_clock = clock;
}

bool KeyRepeat::pressed(const QKeyEvent &event)
{
    const int key = event.key();
    bool repeat = false;
    if (key != 0 && key == m_key) {
        const unsigned long long stamp = event.timestamp();
        const TickClock &clock = m_clock ? *m_clock : TickClock::system();
        // A repeat's release and press carry the same time of the window
        // system, however late the program gets them.
        repeat = event.isAutoRepeat() || m_down || (stamp != 0 && stamp == m_releaseStamp)
            || clock.now() - m_releasedAt <= longestRepeatGap();
    }
    m_key = key;
    m_down = true;
    return repeat;
}

void KeyRepeat::released(const QKeyEvent &event)
{
    if (event.key() != m_key) {
        interrupt();
        return;
    }
    m_down = false;
    m_releasedAt = (m_clock ? *m_clock : TickClock::system()).now();
    m_releaseStamp = event.timestamp();
}

void KeyRepeat::interrupt()
{
    m_key = 0;
    m_down = false;
}

int KeyRepeat::longestRepeatGap()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    const int interval = 1000 / std::max(rate, 1);
    return interval + busyMachineMargin;
}
