// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What the cumulative money comes to over the current month at its pace
// since the last reset. The cumulative total is reset by hand, not by the
// calendar, so the month's own cost is known only when the last reset fell
// in this month; otherwise the pace since the reset gives what a whole
// month costs. The tooltip says which of the two it shows.
class CumulativeProjection {
public:
    // The reset counts from the start of its day.
    CumulativeProjection(double money, const QDate& lastReset, const QDateTime& now);

    bool resetThisMonth() const;
    // The cumulative money at the month's end (reset this month) or over
    // the whole month (reset before); nothing when the reset day is still
    // to come (the clock was set back).
    std::optional<double> projected() const;

    // The tooltip of the cumulative money, amounts written by `money`.
    QString text(const std::function<QString(double)>& money) const;

private:
    double m_money;
    QDate m_lastReset;
    QDateTime m_now;
    QDateTime m_monthStart;
    QDateTime m_monthEnd;
};
