// SPDX-License-Identifier: GPL-3.0-or-later
#include "CumulativeProjection.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr double kSecondsPerDay = 86400;

// Its first day.
QDate monthOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

// Whole seconds from one moment to a later one, as QDateTime::secsTo counts.
double secondsBetween(qint64 fromMs, qint64 toMs) {
    // Integer division truncates toward zero: 1999 ms gives 1 s, and -1500 ms gives -1 s.
    return double((toMs - fromMs) / 1000);
}

} // namespace

CumulativeProjection::Calendar CumulativeProjection::Calendar::of(const QDate& lastReset,
                                                                  const QDateTime& now) {
    Calendar c;
    c.lastReset = lastReset;
    c.firstOfMonth = monthOf(now.date());
    c.utcOffset = now.offsetFromUtc();
    c.since = c.locale.toString(lastReset, QLocale::ShortFormat);
    // With no valid reset the 0 is never used as a moment, because projected() and
    // resetThisMonth() check lastReset.isValid() first.
    c.resetStartMs = lastReset.isValid() ? lastReset.startOfDay().toMSecsSinceEpoch() : 0;
    c.monthStartMs = c.firstOfMonth.startOfDay().toMSecsSinceEpoch();
    // The month ends at the start of the next month's first day, so the span follows the month's
    // real length and any clock change within it.
    c.monthEndMs = c.firstOfMonth.addMonths(1).startOfDay().toMSecsSinceEpoch();
    return c;
}

bool CumulativeProjection::Calendar::holdsFor(const QDate& reset, const QDateTime& now) const {
    // The locale is compared too because `since` was written with the locale captured in `locale`.
    return reset == lastReset && monthOf(now.date()) == firstOfMonth &&
           now.offsetFromUtc() == utcOffset && QLocale() == locale;
}

CumulativeProjection::CumulativeProjection(double money, const QDate& lastReset,
                                           const QDateTime& now)
    : CumulativeProjection(money, Calendar::of(lastReset, now), now) {}

CumulativeProjection::CumulativeProjection(double money, Calendar calendar, const QDateTime& now)
    : m_money(money)
    , m_calendar(std::move(calendar))
    , m_nowMs(now.toMSecsSinceEpoch()) {}

bool CumulativeProjection::resetThisMonth() const {
    // The reset falls in this month when its day starts at or after the month's first midnight.
    return m_calendar.lastReset.isValid() && m_calendar.resetStartMs >= m_calendar.monthStartMs;
}

std::optional<double> CumulativeProjection::projected() const {
    if (!m_calendar.lastReset.isValid())
        return std::nullopt;
    const double elapsed = secondsBetween(m_calendar.resetStartMs, m_nowMs);
    // Negative when the reset day starts after now.
    if (elapsed < 0)
        return std::nullopt;
    // Never faster than a day's pace: a dial in the first minutes after a
    // reset says little about a month.
    const qint64 from = resetThisMonth() ? m_calendar.resetStartMs : m_calendar.monthStartMs;
    const double span = secondsBetween(from, m_calendar.monthEndMs);
    // Reset this month, example for a 30-day month with no clock change: reset on the 10th and now
    // on the 20th at 00:00. Elapsed is 864000 s and the span from the reset to the month's end is
    // 21 days (1814400 s), so the factor is 2.1 and 50 becomes 105. Ten minutes after a reset the
    // divisor is still 86400. Reset before this month: the span is the whole month, so with 60
    // days elapsed and a 30-day month, 80 becomes 40.
    const double factor = span / std::max(elapsed, std::min(kSecondsPerDay, span));
    // A product beyond the largest finite double is capped there rather than returned as infinity.
    return std::min(m_money * factor, std::numeric_limits<double>::max());
}

QString CumulativeProjection::text(const std::function<QString(double)>& money) const {
    const std::optional<double> amount = projected();
    const QString& since = m_calendar.since;
    if (!amount)
        return QCoreApplication::translate(
                   "CumulativeProjection",
                   "No projection: the cumulative total was reset on %1, a day "
                   "still to come.")
            .arg(since);
    // Two amounts: the money so far and the projected total at the month's end.
    if (resetThisMonth())
        return QCoreApplication::translate(
                   "CumulativeProjection",
                   "%1 since the reset on %2. At that pace the cumulative total will "
                   "be about %3 at the end of the month.")
            .arg(money(m_money), since, money(*amount));
    // Only the whole month's cost at the pace since the reset; the money so far is not shown.
    return QCoreApplication::translate(
               "CumulativeProjection",
               "The cumulative total runs since %1, before this month. At its pace "
               "since then a whole month costs about %2.")
        .arg(since, money(*amount));
}
