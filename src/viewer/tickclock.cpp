/*
 * Counts milliseconds from the first call of now(), which starts one function-wide timer that
 * later calls on other clocks share.
 */
#include "viewer/tickclock.h"

#include <QElapsedTimer>

TickClock::~TickClock() = default;

int TickClock::now() const
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<int>(started.elapsed());
}

const TickClock &TickClock::system()
{
    static const TickClock clock;
    return clock;
}
