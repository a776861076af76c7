#pragma once

#include <QString>

// One record of log.dat. Dates and times are day numbers (see DayNumber):
// DateStarted holds the calendar date, the two times a time of day.
struct LogEntry {
    double DateStarted = 0;
    double TimeStarted = 0;
    double TimeFinished = 0;
    double Duration = 0; // seconds
    double Cost = 0;     // currency units
    QString Profile;
    QString connectionName;
    QString Comments;
    bool Failed = false;
    // False for a record whose date could not be read (cut short before
    // it, or damaged): it is kept, but it has no day to count on.
    bool hasDate = true;
};
