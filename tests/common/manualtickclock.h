// A tick clock that only moves when a test moves it.
#pragma once

#include "viewer/tickclock.h"

class ManualTickClock : public TickClock
{
public:
    int now() const override { return ms; }
    void advance(int by) { ms += by; }

    int ms = 100000;
};
