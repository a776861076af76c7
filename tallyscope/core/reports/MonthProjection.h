// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

class LogView;

// What the current month costs so far and what it will cost by its end at
// the pace so far, with the moment the ISP's free hours run out at that
// pace. "Now" is given by the caller, so the figures follow its clock.
class MonthProjection {
public:
    // One dial: when it started, how long it lasted and what it cost.
    struct Usage {
        QDateTime started;
        double seconds = 0;
        double cost = 0;
    };

    // Usages outside now's month are left out. freeHours <= 0: no free time.
    MonthProjection(const QList<Usage>& usages, const QDateTime& now, double freeHours = 0);

    // The dials of the view's last refresh that have a date, as usages.
    static QList<Usage> usagesOf(const LogView& view);

    // The first day of the month projected.
    QDate month() const { return m_monthStart.date(); }
    bool hasUsage() const { return m_count > 0; }
    double costSoFar() const { return m_cost; }
    double secondsSoFar() const { return m_seconds; }
    // Share of the month gone by at now, never below one day's share: a
    // dial in the month's first minutes is a day's pace, not a month's.
    double elapsedFraction() const { return m_elapsed; }
    double projectedCost() const { return m_cost / m_elapsed; }
    double projectedSeconds() const { return m_seconds / m_elapsed; }
    // When the free hours are used up: the moment it happened when they
    // already are, else the moment the pace so far reaches them; nothing
    // when they won't run out within the month, or there are none.
    std::optional<QDateTime> freeTimeRunsOut() const { return m_runsOut; }

private:
    std::optional<QDateTime> runOutSoFar(QList<Usage> usages, double freeSeconds) const;
    std::optional<QDateTime> runOutAtPace(const QDateTime& now, double freeSeconds) const;

    QDateTime m_monthStart;
    QDateTime m_monthEnd;
    qsizetype m_count = 0;
    double m_seconds = 0;
    double m_cost = 0;
    double m_elapsed = 1;
    std::optional<QDateTime> m_runsOut;
};
