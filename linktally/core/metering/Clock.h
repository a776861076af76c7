// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

// Where the meter reads the time. Two readings, because they answer
// different questions:
// - the wall clock gives dates and times of day for the log and the screen,
//   and it may jump (summer time, a manual change, a time-sync correction);
// - the seconds counter measures how long things last: it never jumps and
//   keeps counting while the machine is suspended.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time of day, to the millisecond.
    virtual QDateTime now() const = 0;
    // Seconds (with fractions) since some fixed moment; only differences
    // mean anything.
    virtual double secondsCounter() const = 0;
};
