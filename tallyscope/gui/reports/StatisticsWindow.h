// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatisticsFigures.h"

#include <QDateTime>
#include <QWidget>

#include <QHash>

#include <functional>
#include <optional>

class DaysGraph;
class LogView;
class QLabel;

// The statistics of the entries the viewer shows: dials, averages per dial,
// day and month, the failure rate, the current month so far and projected
// to its end, and the weekday graph. It holds no data
// of its own; reCalc reads the figures of the viewer's last refresh.
//
// The figures of a large log take a pass over its shown entries: the
// viewer works them out with its refresh, beside the window (figuresWork),
// and hands them here (showFigures).
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // Every text the window shows after a refresh.
    struct Figures {
        std::optional<StatisticsFigures> figures;
        StatisticsFigures::ThisMonth month;
        QDateTime now;
        // A profile whose free time was not known when the work was made:
        // freeTimeRunsOut is then worked out again here.
        std::optional<QString> unknownProfile;
    };

    // A window opened over a large log says "Counting..." until the
    // figures worked out beside it come (showFigures).
    enum class Opening { WithFigures, WhileCounting };

    explicit StatisticsWindow(const LogView& view, QWidget* parent = nullptr,
                              Opening opening = Opening::WithFigures);

    // Recomputes every figure and the graph. With no entry shown only the
    // month's figures change (to nothing so far); the per-day and per-month
    // averages stay as they were when the shown entries span no whole day.
    void reCalc();
    // The work of reCalc but the showing, to run wherever the view is the
    // runner's (a refresh's thread included): it takes "now" and the free
    // time of the profiles seen so far here, as the settings hold them at
    // this call, and asks nothing of this window or the settings itself.
    std::function<Figures()> figuresWork();
    void showFigures(const Figures& figures);
    // Whether the window still waits for its first figures.
    bool isCounting() const { return m_counting; }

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
    void showThisMonth(const Figures& figures);
    void showCounting();

    const LogView& m_view;
    bool m_counting = false;
    std::function<QDateTime()> m_now;
    StatisticsFigures::FreeTimeOf m_freeTimeOf;
    // The free time of every profile a month's figures asked for.
    QHash<QString, std::optional<double>> m_freeTimes;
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
