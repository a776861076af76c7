#include "StatisticsWindow.h"

#include "DaysGraph.h"
#include "ElidingLabel.h"
#include "LogView.h"
#include "StatisticsFigures.h"
#include "WidgetNames.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A figure: plain text, as amounts carry the user's currency symbol, and
// shortened with a tooltip should it be too long for the window.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = WidgetNames::named(new ElidingLabel(parent), name);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox* frame(const QString& title, QWidget* parent, QFormLayout*& form) {
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return box;
}

void showAverages(QLabel* dials, QLabel* time, QLabel* cost,
                  const std::optional<StatisticsFigures::Averages>& averages) {
    if (!averages)
        return;
    dials->setText(averages->dials);
    time->setText(averages->time);
    cost->setText(averages->cost);
}

} // namespace

StatisticsWindow::StatisticsWindow(const LogView& view, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_view(view) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));

    auto* frames = new QHBoxLayout;
    frames->addWidget(buildPerDial());
    frames->addWidget(buildPerPeriod(QStringLiteral("Per Day"), QStringLiteral("PerDay"),
                                     averageDialsPerDayLabel, averageTimePerDayLabel,
                                     averageCostPerDayLabel));
    frames->addWidget(buildPerPeriod(QStringLiteral("Per Month"), QStringLiteral("PerMonth"),
                                     averageDialsPerMonthLabel, averageTimePerMonthLabel,
                                     averageCostPerMonthLabel));

    m_graph = new DaysGraph(this);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Command1"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(new QLabel(QStringLiteral("Percent of usage for each day of week"), this));
    layout->addWidget(m_graph, 1);
    layout->addLayout(buttons);
    reCalc();
}

QWidget* StatisticsWindow::buildPerDial() {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(QStringLiteral("Per Dial"), this, form);
    const QString noCost = m_view.formatMoney(0, 0);
    totalDialsLabel = valueLabel(QStringLiteral("lblTotalDials"), QStringLiteral("0"), box);
    averageTimePerDialLabel =
        valueLabel(QStringLiteral("lblAverageTimePerDial"), QStringLiteral("00:00:00"), box);
    averageCostPerDialLabel = valueLabel(QStringLiteral("lblAverageCostPerDial"), noCost, box);
    failureRateLabel = valueLabel(QStringLiteral("lblFailureRate"), QStringLiteral("0%"), box);
    form->addRow(QStringLiteral("Total Dials:"), totalDialsLabel);
    form->addRow(QStringLiteral("Average Time:"), averageTimePerDialLabel);
    form->addRow(QStringLiteral("Average Cost:"), averageCostPerDialLabel);
    form->addRow(QStringLiteral("Failure rate:"), failureRateLabel);
    return box;
}

QWidget* StatisticsWindow::buildPerPeriod(const QString& title, const QString& suffix,
                                          QLabel*& dials, QLabel*& time, QLabel*& cost) {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(title, this, form);
    dials = valueLabel(QStringLiteral("lblAverageDials") + suffix, QStringLiteral("0"), box);
    time = valueLabel(QStringLiteral("lblAverageTime") + suffix, QStringLiteral("00:00:00"), box);
    cost = valueLabel(QStringLiteral("lblAverageCost") + suffix, m_view.formatMoney(0, 0), box);
    form->addRow(QStringLiteral("Average Dials:"), dials);
    form->addRow(QStringLiteral("Average Time:"), time);
    form->addRow(QStringLiteral("Average Cost:"), cost);
    return box;
}

void StatisticsWindow::reCalc() {
    const std::optional<StatisticsFigures> figures = StatisticsFigures::reCalc(m_view);
    if (!figures)
        return;
    totalDialsLabel->setText(figures->totalDials);
    averageTimePerDialLabel->setText(figures->averageTimePerDial);
    averageCostPerDialLabel->setText(figures->averageCostPerDial);
    failureRateLabel->setText(figures->failureRate);
    showAverages(averageDialsPerDayLabel, averageTimePerDayLabel, averageCostPerDayLabel,
                 figures->perDay);
    showAverages(averageDialsPerMonthLabel, averageTimePerMonthLabel, averageCostPerMonthLabel,
                 figures->perMonth);
    m_graph->setValues(figures->dayTotals);
}
