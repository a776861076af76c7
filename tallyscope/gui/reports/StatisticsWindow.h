// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatisticsFigures.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class DaysGraph;
class LogView;
class QLabel;

// The statistics of the entries the viewer shows: dials, averages per dial,
// day and month, the failure rate, the current month so far and projected
// to its end, and the weekday graph. It holds no data
// of its own; reCalc reads the figures of the viewer's last refresh.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(const LogView& view, QWidget* parent = nullptr);

    // Recomputes every figure and the graph. With no entry shown only the
    // month's figures change (to nothing so far); the per-day and per-month
    // averages stay as they were when the shown entries span no whole day.
    void reCalc();

    DaysGraph* graph() const { return m_graph; }

    // Where the month's figures take "now" (the system's clock unless set)
    // and a profile's monthly free time (linktally's settings unless set).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setFreeTimeOf(StatisticsFigures::FreeTimeOf freeTimeOf) {
        m_freeTimeOf = std::move(freeTimeOf);
    }

private:
    QWidget* buildPerDial();
    QWidget* buildPerPeriod(const QString& title, const QString& suffix, QLabel*& dials,
                            QLabel*& time, QLabel*& cost);
    QWidget* buildThisMonth();
    void showThisMonth();

    const LogView& m_view;
    std::function<QDateTime()> m_now;
    StatisticsFigures::FreeTimeOf m_freeTimeOf;
    DaysGraph* m_graph = nullptr;
    QLabel* totalDialsLabel = nullptr;
    QLabel* averageTimePerDialLabel = nullptr;
    QLabel* averageCostPerDialLabel = nullptr;
    QLabel* failureRateLabel = nullptr;
    QLabel* averageDialsPerDayLabel = nullptr;
    QLabel* averageTimePerDayLabel = nullptr;
    QLabel* averageCostPerDayLabel = nullptr;
    QLabel* averageDialsPerMonthLabel = nullptr;
    QLabel* averageTimePerMonthLabel = nullptr;
    QLabel* averageCostPerMonthLabel = nullptr;
    QLabel* monthCostSoFarLabel = nullptr;
    QLabel* monthTimeSoFarLabel = nullptr;
    QLabel* monthProjectedCostLabel = nullptr;
    QLabel* monthProjectedTimeLabel = nullptr;
    QLabel* freeTimeRunsOutLabel = nullptr;
};
