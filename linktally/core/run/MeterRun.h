// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoadReport.h"

#include <QString>

#include <functional>
#include <memory>

class Clock;
class LineSource;
class LogWriter;
class Meter;
class UserPrompts;
struct AppState;

// One run of the meter for the profile in use, from the load to the save at
// exit: reads the profile's settings, builds the meter and its log writer,
// and at the end folds the session into the totals and writes them back.
// The window on top only shows it and passes on the person's commands.
// The meter asks its questions through prompts; what goes wrong in the load
// or the save is shown through showError.
class MeterRun {
public:
    // Shows one error message and returns once the person has read it.
    using ErrorReport = std::function<void(const QString& message)>;

    // The meter reads the time from clock and watches line.
    MeterRun(AppState& state, Clock& clock, LineSource& line, UserPrompts& prompts,
             ErrorReport showError);
    ~MeterRun();
    MeterRun(const MeterRun&) = delete;
    MeterRun& operator=(const MeterRun&) = delete;

    // Reads every setting of the profile in use (writing back the defaults
    // of missing values), forgets the profile's base and builds the meter.
    // Only the first load error is shown; the load goes on past each.
    Meter& start();

    // Ends the run: a timed connection is ended and logged (its comment may
    // be asked for), the session folds into the cumulative totals and the
    // free time, and all of it is written back. Before start() nothing is
    // written. When nobody may be at the screen (the desktop session ends),
    // a failed save goes to the warning log instead of showError.
    void finish(bool personPresent);

    // Null until start().
    Meter* meter() const { return m_meter.get(); }

private:
    void loadSettings();
    void forgetBaseProfile();
    void buildMeter();
    void reportLoadError(qint32 number, const QString& description);
    void reportSaveErrors(const LoadReport& report, bool personPresent);

    AppState& m_state;
    Clock& m_clock;
    LineSource& m_line;
    UserPrompts& m_prompts;
    ErrorReport m_showError;
    std::unique_ptr<LogWriter> m_log;
    std::unique_ptr<Meter> m_meter;
    LoadReport m_loadErrors; // this start's, so that only the first is shown
};
