// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChargeCalculator.h"
#include "CumulativeProjection.h"
#include "DetectConnection.h"
#include "FigureText.h"
#include "LogEntry.h"
#include "MeterDisplay.h"
#include "MeterState.h"
#include "ProfileSettings.h"
#include "SettingsWriter.h"

#include <QObject>

#include <array>
#include <optional>

class Clock;
class LineSource;
class LogWriter;
class Settings;
class UserPrompts;

// The meter of the running profile: times connections of the dial-up line,
// prices them, raises the alarms, resets the free time each month and logs
// every connection and failed dial. The main window drives it with its two
// ticks (fastTick every 500 ms, slowTick every 2000 ms) and its commands, and
// shows display() whenever displayChanged() is emitted.
//
// Durations come from the clock's seconds counter, which never jumps, so a
// change of the wall clock does not change what a connection is charged;
// dates and times of day (log, screen, rate rules) come from the wall clock.
//
// Every question goes through UserPrompts. While one is open the window may
// call the ticks and commands again (from the dialog's event loop): the
// state is consistent at every prompt, the line is read afresh after each
// one, and at most one alarm window is open at a time. The ticks should go
// on while a prompt is open (a line hung up by the alarm window, or a dial
// made while the comment box is open, is then seen at once). A QTimer does
// not call its own slot again from a nested event loop; connected with
// Qt::QueuedConnection it does.
class Meter : public QObject {
    Q_OBJECT
public:
    // The settings are the in-memory settings of the profile in use; the
    // meter keeps the cumulative totals, freeTimeLeft, ispLastResetMonth and
    // alarmSounded up to date in them. `store` names the profile in use and
    // receives the running totals, the monthly free-time reset and the
    // settings the meter changes, through storeWriter(), which never holds
    // up the ticks for long. Starts as the main window's load
    // leaves it: the rate chosen by the auto-select rules for now, alarms
    // armed, nothing timed.
    Meter(ProfileSettings& settings, Settings& store, Clock& clock, LineSource& line,
          UserPrompts& prompts, LogWriter& log, QObject* parent = nullptr);
    ~Meter() override;

    // The fast tick. rateText is the text of the rate combo box: when it
    // names another rate than the one in use, that rate is applied.
    void fastTick(const QString& rateText);
    // The slow tick: caption, tooltip, the automatic rate change and another
    // try for log records still waiting.
    void slowTick();

    void startConnection();          // nothing when already timing
    void endConnection(bool failed); // nothing when not timing
    // Closes the present rate segment and opens one at rate newIndex (1..5).
    void changeRate(int newIndex);
    void fillRateList();
    void raiseAlarm(const QString& message);
    // The session reset ("Reset" of "This session"); asks first if askFirst.
    void sessionReset(bool askFirst);
    // The cumulative reset ("Reset" of "Cumulative total"), with its questions.
    void cumulativeReset();
    // Start/Stop by hand: starts or ends timing; returns whether timing now.
    bool startStop();
    // Sets the free time left from now on (the free-time window, the monthly
    // reset); re-arms the free-time alarm.
    void setFreeTimeLeftNow(double seconds);
    // At exit: ends a timed connection (logging it) and folds the session
    // into the cumulative totals and freeTimeLeft of the settings, which are
    // then ready to be saved. Log records still waiting are written or kept
    // for next time.
    void closeSession();
    // The settings as closeSession would leave them now, while nothing here
    // changes: the running totals to write back before the exit, so that a
    // crash or a power cut loses little metering. The session is still
    // folded only once, at exit.
    ProfileSettings totalsIfClosedNow() const;
    // How often slowTick writes back the running totals (seconds of the
    // clock's counter); kTotalsWriteBackSeconds unless set.
    void setTotalsWriteBackSeconds(double seconds) { m_totalsWriteBackSeconds = seconds; }
    static constexpr double kTotalsWriteBackSeconds = 60;

    // The meter's writes to the settings store; at exit the last of them
    // go through it too (UnloadSave).
    SettingsWriter& storeWriter() { return m_storeWriter; }

    const MeterDisplay& display() const { return m_display; }
    const MeterState& state() const { return m_state; }
    // The figures of this moment.
    ChargeCalculator charges() const;

    // False while one of the program's prompts is open: tray clicks then
    // only beep. Windows of their own that must block the tray (rule
    // editor, free-time window, profile dialogs) use blockTray/releaseTray.
    bool trayReady() const { return m_trayBlocks == 0; }
    void blockTray() { ++m_trayBlocks; }
    void releaseTray() {
        if (m_trayBlocks > 0)
            --m_trayBlocks;
    }

Q_SIGNALS:
    // The texts of display() changed (labels, caption, tooltip).
    void displayChanged();
    // The rate list or the rate in use changed: refill the combo box from
    // display().rateNames and set its text to display().rateInUse.
    void rateListChanged();
    // A connection started and the profile hides the window on logon.
    void hideRequested();

private:
    void applyPickedRate(const QString& rateText);
    void checkAlarms();
    void detectConnection();
    bool recogniseFailedDial();
    void checkFreeTimeOut();
    void monthlyFreeTimeReset();
    void stopAutoDisconnect();
    void autoChangeRate();
    void updateCaption();
    void foldSession();
    void queueRunningTotals();
    void saveToStore(const QList<ProfileValueText>& values);
    void retryStoreWrites();

    // The record of the dial that ends now; nothing when it is not logged.
    std::optional<LogEntry> logRecordFor(bool failed, const QString& connectionName,
                                         const ChargeCalculator& c) const;
    void writeLogRecord(LogEntry record);
    void retryLogRecords();
    void tellOfLogFailure();
    void keepLogRecords();

    void refreshLabels();
    const QString& durationText(FigureText& text, double seconds);
    const QString& moneyText(FigureText& text, double amount);
    const QString& projectionText(double cumulativeMoney);
    void showLastReset();
    void publish();
    QString money(double amount) const;
    QString profileName() const;
    double secondsNow() const;

    // Runs a prompt: the window is brought up to date first, the tray is
    // blocked while it is open, and the line is read afresh afterwards.
    template <typename Prompt> auto modal(Prompt&& prompt);

    ProfileSettings& m_settings;
    Settings& m_store;
    Clock& m_clock;
    DetectConnection m_line;
    UserPrompts& m_prompts;
    LogWriter& m_log;

    MeterState m_state;
    MeterDisplay m_display;
    // The texts of display(), each written again only when its figure
    // changed; the projection's calendar, worked out again with the month.
    struct FigureTexts {
        FigureText sessionTime, sessionMoney, totalTime, totalMoney, totalMoneyTip, costPerMinute,
            freeTimeLeft, ispCostPerHour;
    } m_texts;
    std::optional<CumulativeProjection::Calendar> m_projectionCalendar;
    int m_trayBlocks = 0;
    bool m_alarmOpen = false;
    SettingsWriter m_storeWriter;
    double m_totalsWriteBackSeconds = kTotalsWriteBackSeconds;
    double m_totalsQueuedAt = 0;               // seconds counter
    std::array<double, 5> m_totalsQueued = {}; // the figures last written back
};
