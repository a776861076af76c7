#include "Meter.h"

#include "AutoSelectRate.h"
#include "Clock.h"
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LogWriter.h"
#include "NumberText.h"
#include "Settings.h"
#include "SettingsSchema.h"
#include "StoredTotals.h"
#include "UserPrompts.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

using DisplayFormats::FormatDuration;
using NumberText::finiteOrZero;

namespace {

const QString kTitle = QStringLiteral("Linktally");

// The stored figures that the running totals write back.
std::array<double, 5> totalsFigures(const ProfileSettings& s) {
    return {s.CumulativeTime, s.CumulativeMoney, s.CumulativeLastReset, s.FreeTimeLeft,
            s.AlarmSounded ? 1.0 : 0.0};
}

} // namespace

Meter::Meter(ProfileSettings& settings, Settings& store, Clock& clock, LineSource& line,
             UserPrompts& prompts, LogWriter& log, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_store(store)
    , m_clock(clock)
    , m_line(line)
    , m_prompts(prompts)
    , m_log(log)
    , m_storeWriter(store, [this] { return SecondsNow(); }) {
    m_settings.AlarmSounded = false;
    m_state.RateIndex = AutoSelectRate(m_settings.ChargeRates, m_clock.now());
    m_state.LastAutoRate = m_state.RateIndex;
    m_state.FreeTimeOut = charges().FreeTimeLeftNow() == 0;
    m_display.caption = kTitle;
    m_display.trayTooltip = profileName() + QStringLiteral(" - ") + kTitle;
    showLastReset();
    FillRateList();
    refreshLabels();
    m_totalsQueuedAt = SecondsNow();
    m_totalsQueued = totalsFigures(TotalsIfClosedNow());
}

Meter::~Meter() = default;

double Meter::SecondsNow() const {
    return m_clock.secondsCounter();
}

ChargeCalculator Meter::charges() const {
    return ChargeCalculator(m_state, m_settings, SecondsNow());
}

QString Meter::profileName() const {
    return m_store.currentProfile();
}

QString Meter::money(double amount) const {
    return DisplayFormats::FormatMoney(amount, 1, m_settings.CurrencySymbol);
}

template <typename Prompt> auto Meter::modal(Prompt&& prompt) {
    publish();
    blockTray();
    const auto afterwards = qScopeGuard([this] {
        releaseTray();
        m_line.beginTick();
    });
    return prompt();
}

// ---- The two ticks ---------------------------------------------------------

// The seconds counter needs no upkeep here: it never jumps, at midnight,
// at a month's end or when the wall clock is set.
void Meter::fastTick(const QString& rateText) {
    m_line.beginTick();
    applyPickedRate(rateText);
    checkAlarms();
    if (m_settings.Auto)
        detectConnection();
    if (!m_line.hasOneConnection())
        m_line.ConnectedSeen = false;
    checkFreeTimeOut();
    monthlyFreeTimeReset();
    publish();
}

void Meter::slowTick() {
    updateCaption();
    autoChangeRate();
    if (m_log.hasPending())
        retryLogRecords();
    if (SecondsNow() - m_totalsQueuedAt >= m_totalsWriteBackSeconds)
        queueRunningTotals();
    retryStoreWrites();
    publish();
}

void Meter::applyPickedRate(const QString& rateText) {
    if (rateText == m_settings.rate(m_state.RateIndex).Name)
        return;
    int picked = 0;
    for (int i = 1; i <= 5; ++i)
        if (m_settings.rate(i).Name == rateText)
            picked = i; // the last of equal names wins
    if (picked)
        ChangeRate(picked);
}

void Meter::checkAlarms() {
    if (m_settings.AlarmSounded || !m_state.Timing || m_alarmOpen)
        return;
    const ChargeCalculator c = charges();
    const bool cumulative = m_settings.Total == AlarmTotal::Cumulative;
    const bool session = m_settings.Total == AlarmTotal::ThisSession;
    if (!cumulative && !session)
        return;
    if (m_settings.Alarm == AlarmKind::Money) {
        const double limit = finiteOrZero(m_settings.AlarmMoney);
        const double spent = cumulative ? c.CumulativeMoneyNow() : c.SessionMoney();
        if (spent > limit)
            RaiseAlarm(QStringLiteral("You have spent more than ") + money(limit));
    } else if (m_settings.Alarm == AlarmKind::Time) {
        const double limit = finiteOrZero(m_settings.AlarmTime);
        const double spent = cumulative ? c.CumulativeTimeNow() : c.SessionTime();
        if (spent > limit)
            RaiseAlarm(QStringLiteral("You have spent longer than ") + FormatDuration(limit) +
                       QStringLiteral(" on the internet"));
    }
}

void Meter::detectConnection() {
    const DetectionMode mode = m_settings.ConnectionDetectMode;
    if (mode != DetectionMode::Compatibility && recogniseFailedDial())
        return;
    if (m_line.isConnected())
        m_line.ConnectedSeen = true;
    if (m_line.shouldTime(mode))
        StartConnection();
    else
        EndConnection(false);
}

bool Meter::recogniseFailedDial() {
    if (m_line.isDialling()) {
        m_state.DialSeen = true;
        m_state.DialName = m_line.connectionName();
        return false;
    }
    if (m_line.isConnected() || !m_state.DialSeen) {
        m_state.DialSeen = false;
        return false;
    }
    // The dial ended without a connection.
    m_state.DialSeen = false;
    if (m_state.Timing) {
        EndConnection(true);
    } else if (const std::optional<LogEntry> record =
                   logRecordFor(true, m_state.DialName, charges())) {
        WriteLogRecord(*record);
    }
    return true;
}

void Meter::checkFreeTimeOut() {
    if (m_settings.UnlimitedTime || m_state.FreeTimeOut || m_alarmOpen)
        return;
    if (charges().FreeTimeLeftNow() != 0)
        return;
    // The ISP charge counts the seconds beyond the free time by itself, so
    // the counters need no adjustment here.
    m_state.FreeTimeOut = true;
    if (!m_settings.ISPAlarm)
        return;
    m_state.AlarmMessage = QStringLiteral("You have run out of ISP free time");
    const QScopedValueRollback alarmOpen(m_alarmOpen, true);
    modal([&] { m_prompts.showAlarm(m_state.AlarmMessage); });
}

void Meter::monthlyFreeTimeReset() {
    const QDate today = m_clock.now().date();
    if (today.month() == m_settings.IspLastResetMonth || m_settings.ResetDay > today.day())
        return;
    m_settings.IspLastResetMonth = qint16(today.month());
    SetFreeTimeLeftNow(m_settings.FreeTimePerMonth);
    // A month without free time has none to run out of: no alarm for it.
    if (charges().FreeTimeLeftNow() == 0)
        m_state.FreeTimeOut = true;
    // Saved at once, so a restart later this month does not grant the
    // month's free time again.
    saveToStore(
        {ProfileValueText::of(SettingsSchema::kIspLastResetMonth, m_settings.IspLastResetMonth),
         ProfileValueText::of(SettingsSchema::kFreeTimeLeft, charges().FreeTimeLeftNow())});
}

void Meter::updateCaption() {
    QString caption = kTitle;
    if (m_state.Timing) {
        const ChargeCalculator c = charges();
        const bool cumulative = m_settings.TaskBarFrom == TaskBarTotal::Cumulative;
        const QString total =
            m_settings.TaskBarDisplay == TaskBarFigure::Money
                ? money(cumulative ? c.CumulativeMoneyNow() : c.SessionMoney())
                : FormatDuration(cumulative ? c.CumulativeTimeNow() : c.SessionTime());
        caption = total + QStringLiteral(" - ") + kTitle;
    }
    if (caption == m_display.caption)
        return;
    m_display.caption = caption;
    m_display.trayTooltip = profileName() + QStringLiteral(" - ") + caption;
}

// Only a change of the rules' choice changes the rate: a rate refused or
// picked by hand stays while the rules go on choosing the same rate.
void Meter::autoChangeRate() {
    const QDateTime now = m_clock.now();
    const int chosen = AutoSelectRate(m_settings.ChargeRates, now);
    const int chosenBefore = std::exchange(m_state.LastAutoRate, chosen);
    if (chosen == m_state.RateIndex || chosen == chosenBefore)
        return;
    if (m_settings.AskBeforeChanging) {
        const QString question = QStringLiteral("The time is now: ") +
                                 QLocale().toString(now.time(), QLocale::ShortFormat) +
                                 QStringLiteral(". Do you want to change to the \"") +
                                 m_settings.rate(chosen).Name.trimmed() +
                                 QStringLiteral("\" charge rate?");
        if (!modal([&] { return m_prompts.askYesNo(question, kTitle); }))
            return;
    }
    ChangeRate(chosen);
}

// ---- Connections and rates ---------------------------------------------------

void Meter::StartConnection() {
    if (m_state.Timing)
        return;
    const QDateTime now = m_clock.now();
    m_state.Timing = true;
    m_state.SegmentStart = SecondsNow();
    m_state.ConnTimeBefore = 0;
    m_state.ConnPhoneBefore = 0;
    m_state.ConnStartDate = now.date();
    m_state.ConnStartTime = now.time();
    m_state.ConnectionName = m_line.connectionName();
    if (m_settings.HideOnLogon)
        Q_EMIT hideRequested();
    publish();
}

void Meter::EndConnection(bool failed) {
    if (!m_state.Timing)
        return;
    const ChargeCalculator c = charges();
    const double money = c.SessionMoney();
    const double time = c.SessionTime();
    const std::optional<LogEntry> record = logRecordFor(failed, m_state.ConnectionName, c);
    m_state.SessionMoneyBase = money;
    m_state.SessionTimeBase = time;
    m_state.SessionPaidBase = std::max(m_state.SessionPaidBase, c.PaidSeconds(time));
    m_state.Timing = false;
    m_state.ConnPhoneBefore = 0;
    m_state.ConnTimeBefore = 0;
    if (record)
        WriteLogRecord(*record);
    queueRunningTotals();
    m_storeWriter.retryPending();
    publish();
}

void Meter::ChangeRate(int newIndex) {
    if (newIndex < 1 || newIndex > 5 || newIndex == m_state.RateIndex)
        return;
    const ChargeCalculator c = charges();
    m_state.ConnPhoneBefore = c.ConnectionPhoneCharge();
    m_state.ConnTimeBefore = c.ConnectionTime();
    m_state.RateIndex = newIndex;
    m_state.SegmentStart = c.SecondsNow();
    FillRateList();
    publish();
}

void Meter::FillRateList() {
    m_display.rateNames.clear();
    for (int i = 1; i <= 5; ++i)
        m_display.rateNames.append(m_settings.rate(i).Name);
    m_display.rateInUse = m_settings.rate(m_state.RateIndex).Name;
    Q_EMIT rateListChanged();
}

bool Meter::StartStop() {
    if (m_state.Timing)
        EndConnection(false);
    else
        StartConnection();
    return m_state.Timing;
}

// ---- Alarms ------------------------------------------------------------------

void Meter::RaiseAlarm(const QString& message) {
    m_state.AlarmMessage = message;
    const bool connected = m_line.isConnected();
    const bool listed = m_line.hasOneConnection();
    const bool timed = m_line.shouldTime(m_settings.ConnectionDetectMode);
    const QScopedValueRollback alarmOpen(m_alarmOpen, true);
    if ((connected || listed || timed) && m_settings.AutoDisconnect) {
        const bool never = modal([&] {
            return m_prompts.showAlarmDisconnect(message, m_settings.AutoDisconnectTime,
                                                 [this] { return HangUp(m_line.source()); });
        });
        if (never)
            stopAutoDisconnect();
    } else {
        modal([&] { m_prompts.showAlarm(message); });
    }
    m_settings.AlarmSounded = true;
}

void Meter::stopAutoDisconnect() {
    m_settings.AutoDisconnect = false;
    saveToStore({ProfileValueText::of(SettingsSchema::kAutoDisconnect, false)});
}

// ---- Free time and resets --------------------------------------------------------

void Meter::SetFreeTimeLeftNow(double seconds) {
    const ChargeCalculator c = charges();
    // Settle what the old allowance has cost so far; the new one starts now.
    m_state.SessionMoneyBase += c.IspCharge();
    m_state.SessionPaidBase = 0;
    m_settings.FreeTimeLeft = std::max(0.0, finiteOrZero(seconds)) + c.SessionTime();
    m_state.FreeTimeOut = false;
    publish();
}

// Moves the settled part of the session into the cumulative totals and takes
// its time off the free time left; the session starts again from zero.
void Meter::foldSession() {
    const double used = m_state.SessionTimeBase;
    m_settings.FreeTimeLeft = std::max(0.0, finiteOrZero(m_settings.FreeTimeLeft) - used);
    m_settings.CumulativeMoney =
        finiteOrZero(m_settings.CumulativeMoney) + m_state.SessionMoneyBase;
    m_settings.CumulativeTime = finiteOrZero(m_settings.CumulativeTime) + used;
    m_state.SessionTimeBase = 0;
    m_state.SessionMoneyBase = 0;
    m_state.SessionPaidBase = 0;
}

void Meter::SessionReset(bool askFirst) {
    if (askFirst && !modal([&] {
            return m_prompts.askOkCancel(
                QStringLiteral("Are you sure you went to reset your total for this "
                               "session? (It will be retained in the cumulative total)"),
                kTitle);
        }))
        return;
    const bool wasTiming = m_state.Timing;
    EndConnection(false);
    foldSession();
    if (wasTiming)
        StartConnection();
    if (m_settings.Total == AlarmTotal::ThisSession)
        m_settings.AlarmSounded = false;
    publish();
}

void Meter::CumulativeReset() {
    if (!modal([&] {
            return m_prompts.askOkCancel(
                QStringLiteral("Are you sure you went to reset your cumulative total? "), kTitle);
        }))
        return;
    if (modal([&] {
            return m_prompts.askYesNo(
                QStringLiteral("Do you want to also reset the total for this session?"), kTitle);
        }))
        SessionReset(false);
    m_settings.CumulativeMoney = 0;
    m_settings.CumulativeTime = 0;
    m_settings.CumulativeLastReset = DayNumber::fromDate(m_clock.now().date());
    showLastReset();
    if (m_settings.Total == AlarmTotal::Cumulative)
        m_settings.AlarmSounded = false;
    publish();
}

void Meter::CloseSession() {
    EndConnection(false);
    foldSession();
    keepLogRecords();
    publish();
}

ProfileSettings Meter::TotalsIfClosedNow() const {
    const ChargeCalculator c = charges();
    ProfileSettings closed = m_settings;
    closed.CumulativeTime = c.CumulativeTimeNow();
    closed.CumulativeMoney = c.CumulativeMoneyNow();
    closed.FreeTimeLeft = c.FreeTimeLeftNow();
    return closed;
}

// Idle, nothing changes: nothing is queued, so the store is not written.
void Meter::queueRunningTotals() {
    m_totalsQueuedAt = SecondsNow();
    const ProfileSettings totals = TotalsIfClosedNow();
    const std::array<double, 5> figures = totalsFigures(totals);
    if (figures == m_totalsQueued)
        return;
    m_totalsQueued = figures;
    m_storeWriter.queue(StoredTotals::of(totals));
}

// ---- The settings store -----------------------------------------------------------

// One short try now; what the store can't take yet waits for the slow tick.
void Meter::saveToStore(const QList<ProfileValueText>& values) {
    m_storeWriter.queue(values);
    m_storeWriter.retryPending();
}

// Values the store could not take wait in the writer; the user hears of it
// once, not at every retry.
void Meter::retryStoreWrites() {
    m_storeWriter.retryPending();
    const SettingsWriter::Notice notice = m_storeWriter.takeFailureNotice();
    if (notice == SettingsWriter::Notice::None)
        return;
    const QString store = QDir::toNativeSeparators(SettingsWriter::storePath());
    const QString text =
        notice == SettingsWriter::Notice::Busy
            ? QStringLiteral("The settings store %1 is busy: another program is writing to it. "
                             "Linktally goes on timing and will save the totals as soon as the "
                             "store is free.")
                  .arg(store)
            : QStringLiteral("The totals can't be saved in the settings store %1 (is the disk "
                             "full?). Linktally goes on timing and will save them as soon as it "
                             "can.")
                  .arg(store);
    modal([&] { m_prompts.message(text, kTitle); });
}

// ---- The log -------------------------------------------------------------------

std::optional<LogEntry> Meter::logRecordFor(bool failed, const QString& connectionName,
                                            const ChargeCalculator& c) const {
    if (failed ? !m_settings.LogFails : !m_settings.LogEnabled)
        return std::nullopt;
    const QDateTime now = m_clock.now();
    LogEntry entry;
    entry.Profile = profileName();
    entry.connectionName = connectionName;
    entry.Failed = failed;
    entry.TimeFinished = DayNumber::fromTime(now.time());
    if (failed) {
        entry.DateStarted = DayNumber::fromDate(now.date());
        entry.TimeStarted = entry.TimeFinished;
        entry.Cost = finiteOrZero(m_settings.FailCharge);
    } else {
        entry.DateStarted = DayNumber::fromDate(m_state.ConnStartDate);
        entry.TimeStarted = DayNumber::fromTime(m_state.ConnStartTime);
        entry.Duration = c.ConnectionTime();
        entry.Cost = c.ConnectionPhoneCharge();
    }
    return entry;
}

// The record goes to the file whole, with its comment, once the comment is
// known; it is never left in the file without its comment line.
void Meter::WriteLogRecord(LogEntry record) {
    if (m_settings.LogComments) {
        record.Comments = modal([&] {
            return m_prompts.inputBox(
                QStringLiteral("What comments would you like to add to the log for this dial?"),
                QStringLiteral("Linktally - Comments"), QString());
        });
    }
    m_log.append(record);
    tellOfLogFailure();
}

// A record the log could not take waits in the writer; the user hears of
// it once, not at every retry.
void Meter::retryLogRecords() {
    m_log.retryPending();
    tellOfLogFailure();
}

void Meter::tellOfLogFailure() {
    if (m_log.takeFailureNotice())
        modal([&] { m_prompts.message(QStringLiteral("Unable to open log file"), kTitle); });
}

// The last try for records still waiting; what the log can't take now is
// kept beside it and added the next time a record is written.
void Meter::keepLogRecords() {
    const LogWriter::Finish finish = m_log.finish();
    if (finish == LogWriter::Finish::NothingWaiting)
        return;
    const QString what =
        finish == LogWriter::Finish::KeptForNextTime
            ? QStringLiteral("The records not yet written were kept in %1 and will be added to "
                             "the log when the next record is written.")
                  .arg(QDir::toNativeSeparators(m_log.pendingPath()))
            : QStringLiteral("The records not yet written could not be kept and are lost.");
    modal([&] {
        m_prompts.message(QStringLiteral("Unable to open log file") + QStringLiteral("\n\n") + what,
                          kTitle);
    });
}

// ---- The window's texts -------------------------------------------------------------

void Meter::refreshLabels() {
    const ChargeCalculator c = charges();
    m_display.sessionTime = FormatDuration(c.SessionTime());
    m_display.sessionMoney = money(c.SessionMoney());
    m_display.totalTime = FormatDuration(c.CumulativeTimeNow());
    m_display.totalMoney = money(c.CumulativeMoneyNow());
    m_display.costPerMinute = money(m_settings.rate(m_state.RateIndex).Amount);
    if (m_settings.UnlimitedTime) {
        m_display.freeTimeLeft = QStringLiteral("Unlimited");
        m_display.ispCostPerHour = QStringLiteral("n/a");
    } else {
        m_display.freeTimeLeft = FormatDuration(c.FreeTimeLeftNow());
        m_display.ispCostPerHour = money(m_settings.CostPerHour);
    }
}

void Meter::showLastReset() {
    m_display.lastReset =
        QLocale().toString(DayNumber::toDate(m_settings.CumulativeLastReset), QLocale::ShortFormat);
}

void Meter::publish() {
    refreshLabels();
    Q_EMIT displayChanged();
}
