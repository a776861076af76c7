// SPDX-License-Identifier: GPL-3.0-or-later
#include "CumulativeProjection.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

constexpr double kSecondsPerDay = 86400;

} // namespace

CumulativeProjection::CumulativeProjection(double money, const QDate& lastReset,
                                           const QDateTime& now)
    : m_money(money)
    , m_lastReset(lastReset)
    , m_now(now)
    , m_monthStart(QDate(now.date().year(), now.date().month(), 1).startOfDay())
    , m_monthEnd(m_monthStart.date().addMonths(1).startOfDay()) {}

bool CumulativeProjection::resetThisMonth() const {
    return m_lastReset.isValid() && m_lastReset.startOfDay() >= m_monthStart;
}

std::optional<double> CumulativeProjection::projected() const {
    if (!m_lastReset.isValid())
        return std::nullopt;
    const QDateTime from = m_lastReset.startOfDay();
    const double elapsed = double(from.secsTo(m_now));
    if (elapsed < 0)
        return std::nullopt;
    // Never faster than a day's pace: a dial in the first minutes after a
    // reset says little about a month.
    const double span =
        double(resetThisMonth() ? from.secsTo(m_monthEnd) : m_monthStart.secsTo(m_monthEnd));
    const double factor = span / std::max(elapsed, std::min(kSecondsPerDay, span));
    return std::min(m_money * factor, std::numeric_limits<double>::max());
}

QString CumulativeProjection::text(const std::function<QString(double)>& money) const {
    const std::optional<double> amount = projected();
    const QString since = shortDate(m_lastReset);
    if (!amount)
        return QCoreApplication::translate(
                   "CumulativeProjection",
                   "No projection: the cumulative total was reset on %1, a day "
                   "still to come.")
            .arg(since);
    if (resetThisMonth())
        return QCoreApplication::translate(
                   "CumulativeProjection",
                   "%1 since the reset on %2. At that pace the cumulative total will "
                   "be about %3 at the end of the month.")
            .arg(money(m_money), since, money(*amount));
    return QCoreApplication::translate(
               "CumulativeProjection",
               "The cumulative total runs since %1, before this month. At its pace "
               "since then a whole month costs about %2.")
        .arg(since, money(*amount));
}
