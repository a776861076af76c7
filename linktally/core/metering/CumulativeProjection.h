// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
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
    // The moments the projection counts between: the start of the reset's
    // day and the bounds of the month of `now`, as milliseconds since the
    // epoch, and the reset's date as shown. Working them out asks the time
    // zone's rules and the locale, so the meter keeps them for as long as
    // holdsFor() says they stay the same.
    struct Calendar {
        static Calendar of(const QDate& lastReset, const QDateTime& now);
        // The same reset, the same month, the same offset from UTC and the
        // same locale.
        bool holdsFor(const QDate& lastReset, const QDateTime& now) const;

        QDate lastReset;
        QDate firstOfMonth;
        int utcOffset = 0;
        QLocale locale;
        QString since;
        qint64 resetStartMs = 0;
        qint64 monthStartMs = 0;
        qint64 monthEndMs = 0;
    };

    // The reset counts from the start of its day.
    CumulativeProjection(double money, const QDate& lastReset, const QDateTime& now);
    // The calendar must hold for `now` (Calendar::holdsFor).
    CumulativeProjection(double money, Calendar calendar, const QDateTime& now);

    bool resetThisMonth() const;
    // The cumulative money at the month's end (reset this month) or over
    // the whole month (reset before); nothing when the reset day is still
    // to come (the clock was set back).
    std::optional<double> projected() const;

    // The tooltip of the cumulative money, amounts written by `money`.
    QString text(const std::function<QString(double)>& money) const;

private:
    double m_money;
    Calendar m_calendar;
    qint64 m_nowMs;
};
