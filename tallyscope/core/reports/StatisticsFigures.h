// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class LogView;

// The texts of the statistics window, computed from the figures of the
// viewer's last refresh.
struct StatisticsFigures {
    // Dials, time and cost on average over one day or one 30-day month.
    struct Averages {
        QString dials; // "#####0.0"
        QString time;
        QString cost;
    };

    QString totalDials;
    QString averageTimePerDial;
    QString averageCostPerDial;
    QString failureRate; // "#00.0%"
    // Nothing when the shown entries span no whole day (a log whose dates
    // are out of order): the window keeps what it showed.
    std::optional<Averages> perDay;
    std::optional<Averages> perMonth;
    // Seconds of the shown entries by weekday, [0] = Monday .. [6] = Sunday.
    std::array<double, 7> dayTotals{};

    // The shown dials of the calendar month holding "now": what they cost
    // and took so far, the same at that pace by the month's end, and when
    // the profile's ISP free time runs out at that pace.
    struct ThisMonth {
        QString costSoFar;
        QString timeSoFar;
        QString projectedCost;
        QString projectedTime;
        QString freeTimeRunsOut;
    };
    // The words of a figure: in the user's language for the window, in
    // English, always the same, for what scripts read (the report).
    enum class Words { Shown, Fixed };
    // Seconds of free time a profile has each month; nothing for no limit.
    using FreeTimeOf = std::function<std::optional<double>(const QString& profile)>;

    // Nothing when no entry is shown: the window keeps what it showed.
    static std::optional<StatisticsFigures> reCalc(const LogView& view);
    static ThisMonth thisMonth(const LogView& view, const QDateTime& now,
                               const FreeTimeOf& freeTimeOf);
    // When the month's free time runs out at its pace, or why that can't be
    // told: the last of thisMonth's figures, also in the monthly report.
    static QString freeTimeRunsOut(const LogView& view, const QDateTime& now,
                                   const FreeTimeOf& freeTimeOf, Words words = Words::Shown);

    // Calendar days from the earliest shown entry to the log's last entry,
    // both included; 0 or less when the log's dates are out of order.
    static qint64 daysCovered(const LogView& view);
};
