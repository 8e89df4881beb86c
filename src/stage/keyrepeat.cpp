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
        if (event.isAutoRepeat() || m_down) {
            repeat = true;
        } else if (stamp != 0 && m_releaseStamp != 0) {
            // The window system's own times say when the key went up and
            // down again, however late the program gets them: a repeat's
            // release and press carry the same time, or times a repeat
            // apart; the author's taps of the key lie further apart.
            repeat = stamp >= m_releaseStamp && stamp - m_releaseStamp <= (unsigned long long)(repeatInterval());
        } else {
            // Without them, the program's own clock, with room for a busy
            // machine.
            const TickClock &clock = m_clock ? *m_clock : TickClock::system();
            repeat = clock.now() - m_releasedAt <= longestRepeatGap();
        }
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

int KeyRepeat::repeatInterval()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return 1000 / std::max(rate, 1);
}

int KeyRepeat::longestRepeatGap()
{
    return repeatInterval() + busyMachineMargin;
}
