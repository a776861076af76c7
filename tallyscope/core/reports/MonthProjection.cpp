// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthProjection.h"

#include "DayNumber.h"
#include "LogView.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies like and changes only its date and time, so the result keeps like's time spec.
QDateTime startOfDay(const QDateTime& like, const QDate& date) {
    QDateTime start = like;
    start.setDate(date);
    start.setTime(QTime(0, 0));
    return start;
}

} // namespace

// The month runs from 00:00 on the first of now's month to 00:00 on the first of the next; a usage
// counts when it started in [start, end).
MonthProjection::MonthProjection(const QList<Usage>& usages, const QDateTime& now, double freeHours)
    : m_monthStart(startOfDay(now, QDate(now.date().year(), now.date().month(), 1)))
    , m_monthEnd(startOfDay(now, m_monthStart.date().addMonths(1))) {
    QList<Usage> inMonth;
    for (const Usage& usage : usages) {
        if (usage.started < m_monthStart || usage.started >= m_monthEnd)
            continue;
        inMonth.append(usage);
        m_seconds += usage.seconds;
        m_cost += usage.cost;
    }
    m_count = inMonth.size();

    const double monthSeconds = double(m_monthStart.secsTo(m_monthEnd));
    const double elapsedSeconds = double(m_monthStart.secsTo(now));
    // The elapsed share is at least one day's: one hour into a 30-day month, 1/720 is raised to
    // 1/30, so the pace is not divided by a near-zero share.
    const double oneDay = 86400.0 / monthSeconds;
    m_elapsed = std::clamp(elapsedSeconds / monthSeconds, oneDay, 1.0);

    const double freeSeconds = freeHours * 3600;
    // Free hours already used: the moment is found among the dials; otherwise it is projected from
    // the pace so far.
    if (freeSeconds > 0 && m_seconds > 0)
        m_runsOut = m_seconds >= freeSeconds ? runOutSoFar(std::move(inMonth), freeSeconds)
                                             : runOutAtPace(now, freeSeconds);
}

QList<MonthProjection::Usage> MonthProjection::usagesOf(const LogView& view) {
    QList<Usage> usages;
    const LinktallyLog& log = view.log();
    for (qsizetype index : view.shownIndexes()) {
        const LogEntry& e = log.entry(index);
        if (!e.hasDate)
            continue;
        // Joins the entry's start date and start time.
        const QDateTime started(DayNumber::toDate(e.dateStarted), DayNumber::toTime(e.timeStarted));
        usages.append({started, e.duration, e.cost});
    }
    return usages;
}

// The dial during which the month's time passed the free hours, and how
// far into it.
std::optional<QDateTime> MonthProjection::runOutSoFar(QList<Usage> usages,
                                                      double freeSeconds) const {
    // Dials are added up oldest first; the one that reaches the free time gives the moment, its
    // start plus the seconds left, rounded up to the millisecond: 3600 free, 3000 used, next dial
    // 900 s long, so 600 s into it.
    std::stable_sort(usages.begin(), usages.end(),
                     [](const Usage& a, const Usage& b) { return a.started < b.started; });
    double used = 0;
    for (const Usage& usage : usages) {
        if (used + usage.seconds >= freeSeconds)
            return usage.started.addMSecs(qint64(std::ceil((freeSeconds - used) * 1000)));
        used += usage.seconds;
    }
    return std::nullopt;
}

std::optional<QDateTime> MonthProjection::runOutAtPace(const QDateTime& now,
                                                       double freeSeconds) const {
    const double monthSeconds = double(m_monthStart.secsTo(m_monthEnd));
    // Pace is seconds used per elapsed second: 10 of 30 days elapsed with 20 h used and 30 h free
    // gives 2 h a day, so the 10 h left run out 5 days from now.
    const double usedPerSecond = m_seconds / (m_elapsed * monthSeconds);
    const double untilEmpty = (freeSeconds - m_seconds) / usedPerSecond;
    // No moment when the pace gives no finite time or the free hours last past the month's end.
    if (!std::isfinite(untilEmpty) || double(now.secsTo(m_monthEnd)) <= untilEmpty)
        return std::nullopt;
    return now.addMSecs(std::llround(untilEmpty * 1000));
}
