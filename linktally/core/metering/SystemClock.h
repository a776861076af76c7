// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clock.h"
#include "UtcOffsetCache.h"

// The machine's clocks: the local wall clock (UTC and the zone's offset,
// which is asked of the zone only when it could have changed), and
// CLOCK_BOOTTIME as the seconds counter (monotonic, and it includes time
// spent suspended). Read on one thread, the window's.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    double secondsCounter() const override;

private:
    mutable UtcOffsetCache m_offset;
};
