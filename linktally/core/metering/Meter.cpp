// SPDX-License-Identifier: GPL-3.0-or-later
#include "Meter.h"

#include "AutoSelectRate.h"
#include "Clock.h"
#include "CumulativeProjection.h"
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

using DisplayFormats::formatDuration;
using NumberText::finiteOrZero;

namespace {

// Used as the caption when idle, after the total when timing, in the tray tooltip, and as the
// title of every prompt.
const QString kTitle = QStringLiteral("Linktally");

// The stored figures that the running totals write back.
std::array<double, 5> totalsFigures(const ProfileSettings& s) {
    // queueRunningTotals compares the five figures as one array. alarmSounded is included as 1 or
    // 0, so a change in it alone also queues the totals again.
    return {s.cumulativeTime, s.cumulativeMoney, s.cumulativeLastReset, s.freeTimeLeft,
            s.alarmSounded ? 1.0 : 0.0};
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
    , m_storeWriter(store, [this] { return secondsNow(); }) {
    // Cleared at each start, so an alarm can sound once more in this run.
    m_settings.alarmSounded = false;
    m_state.rateIndex = autoSelectRate(m_settings.chargeRates, m_clock.now());
    // Recording the rules' choice as already seen means the first autoChangeRate finds no change
    // and does not ask about switching at startup.
    m_state.lastAutoRate = m_state.rateIndex;
    // Free time already at zero counts as run out, so checkFreeTimeOut raises no ISP alarm for it
    // at startup.
    m_state.freeTimeOut = charges().freeTimeLeftNow() == 0;
    m_display.caption = kTitle;
    m_display.trayTooltip = profileName() + QStringLiteral(" - ") + kTitle;
    showLastReset();
    fillRateList();
    refreshLabels();
    // Baseline of what the store holds in effect: with no session yet the figures equal the
    // settings, so queueRunningTotals writes nothing until one of them changes.
    m_totalsQueuedAt = secondsNow();
    m_totalsQueued = totalsFigures(totalsIfClosedNow());
}

Meter::~Meter() = default;

double Meter::secondsNow() const {
    return m_clock.secondsCounter();
}

ChargeCalculator Meter::charges() const {
    return ChargeCalculator(m_state, m_settings, secondsNow());
}

QString Meter::profileName() const {
    return m_store.currentProfile();
}

QString Meter::money(double amount) const {
    return DisplayFormats::formatMoney(amount, 1, m_settings.currencySymbol);
}

// The screen is published before the prompt opens and the tray is blocked. The guard runs once
// prompt() returns or throws: it releases the tray and calls m_line.beginTick() again, as at a
// tick's start. The prompt's result is returned as it is, so the same helper serves void and
// value-returning prompts.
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
    // First, before any line query in this tick.
    m_line.beginTick();
    applyPickedRate(rateText);
    checkAlarms();
    if (m_settings.detectAutomatically)
        detectConnection();
    // connectedSeen, set by detectConnection, holds only while the line has exactly one
    // connection.
    if (!m_line.hasOneConnection())
        m_line.connectedSeen = false;
    checkFreeTimeOut();
    monthlyFreeTimeReset();
    publish();
}

void Meter::slowTick() {
    updateCaption();
    autoChangeRate();
    // Retried only while records are waiting in the writer.
    if (m_log.hasPending())
        retryLogRecords();
    // The running totals are queued at most once per m_totalsWriteBackSeconds; endConnection also
    // queues them and restamps m_totalsQueuedAt.
    if (secondsNow() - m_totalsQueuedAt >= m_totalsWriteBackSeconds)
        queueRunningTotals();
    // Runs every slow tick, even when nothing new was queued, so older values still waiting get
    // another try.
    retryStoreWrites();
    publish();
}

void Meter::applyPickedRate(const QString& rateText) {
    // The usual case each tick: the picked text is the rate already in use.
    if (rateText == m_settings.rate(m_state.rateIndex).name)
        return;
    int picked = 0;
    // Example: if rates 2 and 4 are both named "Peak", 4 is picked. With no match, picked stays 0
    // and the rate is unchanged.
    for (int i = 1; i <= 5; ++i)
        if (m_settings.rate(i).name == rateText)
            picked = i; // the last of equal names wins
    if (picked)
        changeRate(picked);
}

void Meter::checkAlarms() {
    // An alarm sounds once until a reset clears alarmSounded. m_alarmOpen is true while an alarm
    // or free-time prompt is open, so a tick reached during it raises no second alarm.
    if (m_settings.alarmSounded || !m_state.timing || m_alarmOpen)
        return;
    const ChargeCalculator c = charges();
    const bool cumulative = m_settings.total == AlarmTotal::Cumulative;
    const bool session = m_settings.total == AlarmTotal::ThisSession;
    // Any other total setting raises no alarm.
    if (!cumulative && !session)
        return;
    if (m_settings.alarm == AlarmKind::Money) {
        const double limit = finiteOrZero(m_settings.alarmMoney);
        const double spent = cumulative ? c.cumulativeMoneyNow() : c.sessionMoney();
        // Strictly more than the limit: spending exactly the limit raises nothing. A non-finite
        // limit counts as 0, so any positive spend raises the alarm.
        if (spent > limit)
            raiseAlarm(tr("You have spent more than %1").arg(money(limit)));
    } else if (m_settings.alarm == AlarmKind::Time) {
        const double limit = finiteOrZero(m_settings.alarmTime);
        const double spent = cumulative ? c.cumulativeTimeNow() : c.sessionTime();
        if (spent > limit)
            raiseAlarm(
                tr("You have spent longer than %1 on the internet").arg(formatDuration(limit)));
    }
}

void Meter::detectConnection() {
    const DetectionMode mode = m_settings.connectionDetectMode;
    // In Compatibility mode failed dials are not recognised; in the other modes a recognised
    // failed dial ends this tick's detection.
    if (mode != DetectionMode::Compatibility && recogniseFailedDial())
        return;
    if (m_line.isConnected())
        m_line.connectedSeen = true;
    // Both calls do nothing when the meter is already in that state.
    if (m_line.shouldTime(mode))
        startConnection();
    else
        endConnection(false);
}

bool Meter::recogniseFailedDial() {
    // The name is kept from the dialling, so the failed record can carry it once the dial is over.
    if (m_line.isDialling()) {
        m_state.dialSeen = true;
        m_state.dialName = m_line.connectionName();
        return false;
    }
    // A connection was made, or no dial was seen: not a failure.
    if (m_line.isConnected() || !m_state.dialSeen) {
        m_state.dialSeen = false;
        return false;
    }
    // The dial ended without a connection.
    m_state.dialSeen = false;
    if (m_state.timing) {
        // A connection already being timed ends as failed, and endConnection writes its record
        // under m_state.connectionName; otherwise a failed record is written here under the dial's
        // name.
        endConnection(true);
    } else if (const std::optional<LogEntry> record =
                   logRecordFor(true, m_state.dialName, charges())) {
        writeLogRecord(*record);
    }
    return true;
}

void Meter::checkFreeTimeOut() {
    // Runs once per run-out: freeTimeOut stays set until setFreeTimeLeftNow clears it.
    if (m_settings.unlimitedTime || m_state.freeTimeOut || m_alarmOpen)
        return;
    // An exact comparison works because freeTimeLeftNow clamps at 0.
    if (charges().freeTimeLeftNow() != 0)
        return;
    // The ISP charge counts the seconds beyond the free time by itself, so
    // the counters need no adjustment here.
    m_state.freeTimeOut = true;
    if (!m_settings.ispAlarm)
        return;
    m_state.alarmMessage = tr("You have run out of ISP free time");
    const QScopedValueRollback alarmOpen(m_alarmOpen, true);
    modal([&] { m_prompts.showAlarm(m_state.alarmMessage); });
}

void Meter::monthlyFreeTimeReset() {
    const QDate today = m_clock.now().date();
    // The reset happens on the first tick on or after resetDay in a month not yet reset. Example:
    // resetDay 15, last reset in March, today 20 April gives a reset. Only the month is compared,
    // not the year.
    if (today.month() == m_settings.ispLastResetMonth || m_settings.resetDay > today.day())
        return;
    m_settings.ispLastResetMonth = qint16(today.month());
    // setFreeTimeLeftNow settles what the old allowance has cost before the new one starts.
    setFreeTimeLeftNow(m_settings.freeTimePerMonth);
    // A month without free time has none to run out of: no alarm for it.
    if (charges().freeTimeLeftNow() == 0)
        m_state.freeTimeOut = true;
    // Saved at once, so a restart later this month does not grant the
    // month's free time again.
    saveToStore(
        {ProfileValueText::of(SettingsSchema::kIspLastResetMonth, m_settings.ispLastResetMonth),
         ProfileValueText::of(SettingsSchema::kFreeTimeLeft, charges().freeTimeLeftNow())});
}

void Meter::updateCaption() {
    QString caption = kTitle;
    if (m_state.timing) {
        const ChargeCalculator c = charges();
        const bool cumulative = m_settings.taskBarFrom == TaskBarTotal::Cumulative;
        const QString total =
            m_settings.taskBarDisplay == TaskBarFigure::Money
                ? money(cumulative ? c.cumulativeMoneyNow() : c.sessionMoney())
                : formatDuration(cumulative ? c.cumulativeTimeNow() : c.sessionTime());
        caption = total + QStringLiteral(" - ") + kTitle;
    }
    // An unchanged caption leaves both the caption and the tooltip as they are.
    if (caption == m_display.caption)
        return;
    m_display.caption = caption;
    m_display.trayTooltip = profileName() + QStringLiteral(" - ") + caption;
}

// Only a change of the rules' choice changes the rate: a rate refused or
// picked by hand stays while the rules go on choosing the same rate.
void Meter::autoChangeRate() {
    const QDateTime now = m_clock.now();
    const int chosen = autoSelectRate(m_settings.chargeRates, now);
    // lastAutoRate is updated every slow tick whatever follows. Example: the rules chose 2 last
    // tick and choose 3 now while rate 2 is in use, so the change is offered. If refused, the next
    // tick has chosen 3 equal to chosenBefore 3 and does not ask again.
    const int chosenBefore = std::exchange(m_state.lastAutoRate, chosen);
    if (chosen == m_state.rateIndex || chosen == chosenBefore)
        return;
    if (m_settings.askBeforeChanging) {
        const QString question =
            tr("The time is now: %1. Do you want to change to the \"%2\" charge rate?")
                .arg(QLocale().toString(now.time(), QLocale::ShortFormat),
                     m_settings.rate(chosen).name.trimmed());
        // A "no" leaves the current rate.
        if (!modal([&] { return m_prompts.askYesNo(question, kTitle); }))
            return;
    }
    changeRate(chosen);
}

// ---- Connections and rates ---------------------------------------------------

void Meter::startConnection() {
    if (m_state.timing)
        return;
    // The wall clock gives the start date and time for the log; the segment's seconds come from
    // the counter.
    const QDateTime now = m_clock.now();
    m_state.timing = true;
    m_state.segmentStart = secondsNow();
    // A new connection starts with no earlier rate segments.
    m_state.connTimeBefore = 0;
    m_state.connPhoneBefore = 0;
    m_state.connStartDate = now.date();
    m_state.connStartTime = now.time();
    m_state.connectionName = m_line.connectionName();
    if (m_settings.hideOnLogon)
        Q_EMIT hideRequested();
    publish();
}

void Meter::endConnection(bool failed) {
    if (!m_state.timing)
        return;
    // Charges are read once, so the money, the time and the record all describe the same moment.
    const ChargeCalculator c = charges();
    const double money = c.sessionMoney();
    const double time = c.sessionTime();
    // Built before the state changes, because it reads connectionTime and connectionPhoneCharge,
    // which fall to 0 once timing is false.
    const std::optional<LogEntry> record = logRecordFor(failed, m_state.connectionName, c);
    // With the bases set and timing off, the phone charge becomes 0 and ispCharge is 0
    // (paidSeconds(time) is at most sessionPaidBase), so sessionMoney still equals `money`.
    m_state.sessionMoneyBase = money;
    m_state.sessionTimeBase = time;
    // max keeps the seconds already charged from dropping, so none of them is charged a second
    // time.
    m_state.sessionPaidBase = std::max(m_state.sessionPaidBase, c.paidSeconds(time));
    m_state.timing = false;
    m_state.connPhoneBefore = 0;
    m_state.connTimeBefore = 0;
    // Written after the state is settled; a comment prompt publishes the settled figures.
    if (record)
        writeLogRecord(*record);
    // The totals are queued at every connection end, and the store is given a try at once.
    queueRunningTotals();
    m_storeWriter.retryPending();
    publish();
}

void Meter::changeRate(int newIndex) {
    // Indexes outside 1..5, or the rate already in use, are ignored.
    if (newIndex < 1 || newIndex > 5 || newIndex == m_state.rateIndex)
        return;
    const ChargeCalculator c = charges();
    // The running segment is folded in at the old rate; the new segment starts at the same
    // c.secondsNow(), so no second is lost or counted twice. At 0.02 a minute, 300 s adds 0.10 to
    // connPhoneBefore.
    m_state.connPhoneBefore = c.connectionPhoneCharge();
    m_state.connTimeBefore = c.connectionTime();
    m_state.rateIndex = newIndex;
    m_state.segmentStart = c.secondsNow();
    fillRateList();
    publish();
}

void Meter::fillRateList() {
    m_display.rateNames.clear();
    for (int i = 1; i <= 5; ++i)
        m_display.rateNames.append(m_settings.rate(i).name);
    // rateInUse is the name of the rate in use, taken again after any rate change.
    m_display.rateInUse = m_settings.rate(m_state.rateIndex).name;
    Q_EMIT rateListChanged();
}

bool Meter::startStop() {
    if (m_state.timing)
        endConnection(false);
    else
        startConnection();
    // Whether the meter is timing after the toggle.
    return m_state.timing;
}

// ---- Alarms ------------------------------------------------------------------

void Meter::raiseAlarm(const QString& message) {
    m_state.alarmMessage = message;
    const bool connected = m_line.isConnected();
    const bool listed = m_line.hasOneConnection();
    const bool timed = m_line.shouldTime(m_settings.connectionDetectMode);
    const QScopedValueRollback alarmOpen(m_alarmOpen, true);
    // The disconnect countdown is offered only with autoDisconnect on and some sign of a
    // connection on the line.
    if ((connected || listed || timed) && m_settings.autoDisconnect) {
        const bool never = modal([&] {
            return m_prompts.showAlarmDisconnect(message, m_settings.autoDisconnectTime,
                                                 [this] { return hangUp(m_line.source()); });
        });
        // A true result from the prompt turns auto-disconnect off for good, and that is saved to
        // the store.
        if (never)
            stopAutoDisconnect();
    } else {
        modal([&] { m_prompts.showAlarm(message); });
    }
    // Set after the prompt closes, so the alarm stays quiet until a reset clears it.
    m_settings.alarmSounded = true;
}

void Meter::stopAutoDisconnect() {
    m_settings.autoDisconnect = false;
    saveToStore({ProfileValueText::of(SettingsSchema::kAutoDisconnect, false)});
}

// ---- Free time and resets --------------------------------------------------------

void Meter::setFreeTimeLeftNow(double seconds) {
    const ChargeCalculator c = charges();
    // Settle what the old allowance has cost so far; the new one starts now.
    m_state.sessionMoneyBase += c.ispCharge();
    m_state.sessionPaidBase = 0;
    // freeTimeLeft holds the free time at the session's start, so the session time used so far is
    // added. A new allowance of 3600 s, 900 s into a session, stores 4500, and freeTimeLeftNow
    // then reads 3600.
    m_settings.freeTimeLeft = std::max(0.0, finiteOrZero(seconds)) + c.sessionTime();
    m_state.freeTimeOut = false;
    publish();
}

// Moves the settled part of the session into the cumulative totals and takes
// its time off the free time left; the session starts again from zero.
void Meter::foldSession() {
    // Only the settled bases are folded, so callers end the connection first.
    const double used = m_state.sessionTimeBase;
    // What remains is the free time at the start of the next session.
    m_settings.freeTimeLeft = std::max(0.0, finiteOrZero(m_settings.freeTimeLeft) - used);
    m_settings.cumulativeMoney =
        finiteOrZero(m_settings.cumulativeMoney) + m_state.sessionMoneyBase;
    m_settings.cumulativeTime = finiteOrZero(m_settings.cumulativeTime) + used;
    m_state.sessionTimeBase = 0;
    m_state.sessionMoneyBase = 0;
    m_state.sessionPaidBase = 0;
}

void Meter::sessionReset(bool askFirst) {
    if (askFirst && !modal([&] {
            return m_prompts.askOkCancel(
                tr("Are you sure you went to reset your total for this "
                   "session? (It will be retained in the cumulative total)"),
                kTitle);
        }))
        return;
    // A running connection is ended and started again, so the log gets two records and timing
    // carries on in the new session.
    const bool wasTiming = m_state.timing;
    endConnection(false);
    foldSession();
    if (wasTiming)
        startConnection();
    // Only the alarm tied to the session total is armed again.
    if (m_settings.total == AlarmTotal::ThisSession)
        m_settings.alarmSounded = false;
    publish();
}

void Meter::cumulativeReset() {
    if (!modal([&] {
            return m_prompts.askOkCancel(
                tr("Are you sure you went to reset your cumulative total? "), kTitle);
        }))
        return;
    // sessionReset(false) skips its own question. It folds the session into the cumulative
    // figures, which are zeroed next, so both totals start from zero.
    if (modal([&] {
            return m_prompts.askYesNo(tr("Do you want to also reset the total for this session?"),
                                      kTitle);
        }))
        sessionReset(false);
    // A session not folded stays in the session bases and still counts in cumulativeMoneyNow.
    m_settings.cumulativeMoney = 0;
    m_settings.cumulativeTime = 0;
    m_settings.cumulativeLastReset = DayNumber::fromDate(m_clock.now().date());
    showLastReset();
    if (m_settings.total == AlarmTotal::Cumulative)
        m_settings.alarmSounded = false;
    publish();
}

void Meter::closeSession() {
    // The record of a running connection goes to the log before finish() makes the last try.
    endConnection(false);
    foldSession();
    keepLogRecords();
    publish();
}

ProfileSettings Meter::totalsIfClosedNow() const {
    const ChargeCalculator c = charges();
    // A copy of the settings with the figures foldSession would store now; the meter's own state
    // is untouched.
    ProfileSettings closed = m_settings;
    closed.cumulativeTime = c.cumulativeTimeNow();
    closed.cumulativeMoney = c.cumulativeMoneyNow();
    closed.freeTimeLeft = c.freeTimeLeftNow();
    return closed;
}

// Idle, nothing changes: nothing is queued, so the store is not written.
void Meter::queueRunningTotals() {
    // Restamped even when nothing is queued, so the next check waits the full interval.
    m_totalsQueuedAt = secondsNow();
    const ProfileSettings totals = totalsIfClosedNow();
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
    // A retry whose outcome the user hears of only through the notice below.
    m_storeWriter.retryPending();
    const SettingsWriter::Notice notice = m_storeWriter.takeFailureNotice();
    if (notice == SettingsWriter::Notice::None)
        return;
    const QString store = QDir::toNativeSeparators(SettingsWriter::storePath());
    const QString text =
        notice == SettingsWriter::Notice::Busy
            ? tr("The settings store %1 is busy: another program is writing to it. "
                 "Linktally goes on timing and will save the totals as soon as the "
                 "store is free.")
                  .arg(store)
            : tr("The totals can't be saved in the settings store %1 (is the disk "
                 "full?). Linktally goes on timing and will save them as soon as it "
                 "can.")
                  .arg(store);
    modal([&] { m_prompts.message(text, kTitle); });
}

// ---- The log -------------------------------------------------------------------

std::optional<LogEntry> Meter::logRecordFor(bool failed, const QString& connectionName,
                                            const ChargeCalculator& c) const {
    // Failed dials follow logFails, and other records follow logEnabled.
    if (failed ? !m_settings.logFails : !m_settings.logEnabled)
        return std::nullopt;
    const QDateTime now = m_clock.now();
    LogEntry entry;
    entry.profile = profileName();
    entry.connectionName = connectionName;
    entry.failed = failed;
    entry.timeFinished = DayNumber::fromTime(now.time());
    if (failed) {
        // A failed dial starts and ends now and costs failCharge; its duration keeps LogEntry's
        // default.
        entry.dateStarted = DayNumber::fromDate(now.date());
        entry.timeStarted = entry.timeFinished;
        entry.cost = finiteOrZero(m_settings.failCharge);
    } else {
        entry.dateStarted = DayNumber::fromDate(m_state.connStartDate);
        entry.timeStarted = DayNumber::fromTime(m_state.connStartTime);
        // The connection's time across its rate segments, not the session's. The cost is the phone
        // charge only, without the ISP charge.
        entry.duration = c.connectionTime();
        entry.cost = c.connectionPhoneCharge();
    }
    return entry;
}

// The record goes to the file whole, with its comment, once the comment is
// known; it is never left in the file without its comment line.
void Meter::writeLogRecord(LogEntry record) {
    if (m_settings.logComments) {
        record.comments = modal([&] {
            return m_prompts.inputBox(
                tr("What comments would you like to add to the log for this dial?"),
                tr("Linktally - Comments"), QString());
        });
    }
    // append's result is not checked here; takeFailureNotice tells the user when it is worth
    // telling.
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
        modal([&] { m_prompts.message(tr("Unable to open log file"), kTitle); });
}

// The last try for records still waiting; what the log can't take now is
// kept beside it and added the next time a record is written.
void Meter::keepLogRecords() {
    // finish() makes the last try and says what became of any records still waiting.
    const LogWriter::Finish finish = m_log.finish();
    if (finish == LogWriter::Finish::NothingWaiting)
        return;
    const QString what =
        finish == LogWriter::Finish::KeptForNextTime
            ? tr("The records not yet written were kept in %1 and will be added to "
                 "the log when the next record is written.")
                  .arg(QDir::toNativeSeparators(m_log.pendingPath()))
            : tr("The records not yet written could not be kept and are lost.");
    modal([&] {
        m_prompts.message(tr("Unable to open log file") + QStringLiteral("\n\n") + what, kTitle);
    });
}

// ---- The window's texts -------------------------------------------------------------

void Meter::refreshLabels() {
    // Each text is formatted again only when its figures or unit change.
    const ChargeCalculator c = charges();
    m_display.sessionTime = durationText(m_texts.sessionTime, c.sessionTime());
    m_display.sessionMoney = moneyText(m_texts.sessionMoney, c.sessionMoney());
    m_display.totalTime = durationText(m_texts.totalTime, c.cumulativeTimeNow());
    m_display.totalMoney = moneyText(m_texts.totalMoney, c.cumulativeMoneyNow());
    m_display.totalMoneyTip = projectionText(c.cumulativeMoneyNow());
    m_display.costPerMinute =
        moneyText(m_texts.costPerMinute, m_settings.rate(m_state.rateIndex).amount);
    if (m_settings.unlimitedTime) {
        m_display.freeTimeLeft = tr("Unlimited");
        m_display.ispCostPerHour = tr("n/a");
    } else {
        m_display.freeTimeLeft = durationText(m_texts.freeTimeLeft, c.freeTimeLeftNow());
        m_display.ispCostPerHour = moneyText(m_texts.ispCostPerHour, m_settings.costPerHour);
    }
}

const QString& Meter::durationText(FigureText& text, double seconds) {
    // Durations have no unit, so only the seconds decide a rewrite.
    return text.of({seconds}, QString(), [&] { return formatDuration(seconds); });
}

const QString& Meter::moneyText(FigureText& text, double amount) {
    return text.of({amount}, m_settings.currencySymbol, [&] { return money(amount); });
}

// The calendar of the projection is worked out again only when it can have
// changed (a new month, another reset, another offset from UTC), its text
// when the amounts change.
const QString& Meter::projectionText(double cumulativeMoney) {
    const QDate lastReset = DayNumber::toDate(m_settings.cumulativeLastReset);
    const QDateTime now = m_clock.now();
    if (!m_projectionCalendar || !m_projectionCalendar->holdsFor(lastReset, now)) {
        m_projectionCalendar = CumulativeProjection::Calendar::of(lastReset, now);
        // The date shown in the text can change while the amounts stay the same, so the next text
        // is written anyway.
        m_texts.totalMoneyTip.forget();
    }
    const CumulativeProjection projection(cumulativeMoney, *m_projectionCalendar, now);
    // NaN's bit pattern differs from any projected amount, so switching between having a
    // projection and not having one rewrites the text.
    const double projected = projection.projected().value_or(qQNaN()); // never NaN otherwise
    return m_texts.totalMoneyTip.of({cumulativeMoney, projected}, m_settings.currencySymbol, [&] {
        return projection.text([this](double amount) { // in whole cents: an estimate
            return DisplayFormats::formatMoney(amount, 0, m_settings.currencySymbol);
        });
    });
}

void Meter::showLastReset() {
    m_display.lastReset =
        QLocale().toString(DayNumber::toDate(m_settings.cumulativeLastReset), QLocale::ShortFormat);
}

void Meter::publish() {
    // Every change above passes through here, so the labels are refreshed before displayChanged is
    // emitted.
    refreshLabels();
    Q_EMIT displayChanged();
}
