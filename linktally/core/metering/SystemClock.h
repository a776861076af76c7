// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clock.h"

// The machine's clocks: the local wall clock, and CLOCK_BOOTTIME as the
// seconds counter (monotonic, and it includes time spent suspended).
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    double secondsCounter() const override;
};
