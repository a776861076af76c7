// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemClock.h"

#include <ctime>

QDateTime SystemClock::now() const {
    return m_offset.localTime(QDateTime::currentMSecsSinceEpoch());
}

// CLOCK_BOOTTIME keeps counting through suspend, so a connection left up while the machine sleeps
// is still timed.
double SystemClock::secondsCounter() const {
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
