// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One record of log.dat. Dates and times are day numbers (see DayNumber):
// dateStarted holds the calendar date, the two times a time of day.
struct LogEntry {
    double dateStarted = 0;
    double timeStarted = 0;
    double timeFinished = 0;
    double duration = 0; // seconds
    double cost = 0;     // currency units
    QString profile;
    QString connectionName;
    QString comments;
    bool failed = false;
    // False for a record whose date could not be read (cut short before
    // it, or damaged): it is kept, but it has no day to count on.
    bool hasDate = true;
};
