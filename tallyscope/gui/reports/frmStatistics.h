#pragma once

#include <QWidget>

class DaysGraph;
class LogView;
class QLabel;

// The statistics of the entries the viewer shows: dials, averages per dial,
// day and month, the failure rate and the weekday graph. It holds no data
// of its own; ReCalc reads the figures of the viewer's last refresh.
class frmStatistics : public QWidget {
    Q_OBJECT
public:
    explicit frmStatistics(const LogView& view, QWidget* parent = nullptr);

    // Recomputes every figure and the graph. With no entry shown nothing
    // changes; the per-day and per-month figures stay as they were when the
    // shown entries span no whole day.
    void ReCalc();

    DaysGraph* graph() const { return m_graph; }

private:
    QWidget* buildPerDial();
    QWidget* buildPerPeriod(const QString& title, const QString& suffix, QLabel*& dials,
                            QLabel*& time, QLabel*& cost);

    const LogView& m_view;
    DaysGraph* m_graph = nullptr;
    QLabel* lblTotalDials = nullptr;
    QLabel* lblAverageTimePerDial = nullptr;
    QLabel* lblAverageCostPerDial = nullptr;
    QLabel* lblFailureRate = nullptr;
    QLabel* lblAverageDialsPerDay = nullptr;
    QLabel* lblAverageTimePerDay = nullptr;
    QLabel* lblAverageCostPerDay = nullptr;
    QLabel* lblAverageDialsPerMonth = nullptr;
    QLabel* lblAverageTimePerMonth = nullptr;
    QLabel* lblAverageCostPerMonth = nullptr;
};
