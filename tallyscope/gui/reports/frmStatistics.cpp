/*
 * Builds a statistics window of three framed columns (per dial, per day, per month) over a weekday
 * graph, and fills them from StatisticsFigures::ReCalc over the view. The build helpers create
 * each value label and hand it to a member, either by assignment or through a reference parameter.
 * The constructor ends with a first ReCalc once every label and the graph exist. Labels start with
 * zero texts in the view's own formats, and each ReCalc overwrites them only when figures come
 * back.
 */
#include "frmStatistics.h"

#include "DaysGraph.h"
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

QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = WidgetNames::named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText); // amounts carry the user's currency symbol
    // Right-aligned so figures end on one edge; selectable so they can be copied but not edited.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The form comes back through the reference and belongs to the box; growing fields let the values
// use the frame's full width.
QGroupBox* frame(const QString& title, QWidget* parent, QFormLayout*& form) {
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return box;
}

void showAverages(QLabel* dials, QLabel* time, QLabel* cost,
                  const std::optional<StatisticsFigures::Averages>& averages) {
    // No averages leaves the three labels as they were, which is how the per-day and per-month
    // figures survive shown entries that span no whole day.
    if (!averages)
        return;
    dials->setText(averages->dials);
    time->setText(averages->time);
    cost->setText(averages->cost);
}

} // namespace

frmStatistics::frmStatistics(const LogView& view, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_view(view) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));

    auto* frames = new QHBoxLayout;
    frames->addWidget(buildPerDial());
    // The per-day and per-month label members are set through buildPerPeriod's reference
    // parameters, before ReCalc writes to them.
    frames->addWidget(buildPerPeriod(QStringLiteral("Per Day"), QStringLiteral("PerDay"),
                                     lblAverageDialsPerDay, lblAverageTimePerDay,
                                     lblAverageCostPerDay));
    frames->addWidget(buildPerPeriod(QStringLiteral("Per Month"), QStringLiteral("PerMonth"),
                                     lblAverageDialsPerMonth, lblAverageTimePerMonth,
                                     lblAverageCostPerMonth));

    // Made before ReCalc below, which hands it the day totals.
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
    // Last, since it writes to every label and to the graph.
    ReCalc();
}

QWidget* frmStatistics::buildPerDial() {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(QStringLiteral("Per Dial"), this, form);
    // Zero in the view's money format, so even the starting text carries the user's currency.
    const QString noCost = m_view.FormatMoney(0, 0);
    lblTotalDials = valueLabel(QStringLiteral("lblTotalDials"), QStringLiteral("0"), box);
    lblAverageTimePerDial =
        valueLabel(QStringLiteral("lblAverageTimePerDial"), QStringLiteral("00:00:00"), box);
    lblAverageCostPerDial = valueLabel(QStringLiteral("lblAverageCostPerDial"), noCost, box);
    lblFailureRate = valueLabel(QStringLiteral("lblFailureRate"), QStringLiteral("0%"), box);
    form->addRow(QStringLiteral("Total Dials:"), lblTotalDials);
    form->addRow(QStringLiteral("Average Time:"), lblAverageTimePerDial);
    form->addRow(QStringLiteral("Average Cost:"), lblAverageCostPerDial);
    form->addRow(QStringLiteral("Failure rate:"), lblFailureRate);
    return box;
}

QWidget* frmStatistics::buildPerPeriod(const QString& title, const QString& suffix, QLabel*& dials,
                                       QLabel*& time, QLabel*& cost) {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(title, this, form);
    // The suffix completes each object name, e.g. "PerMonth" names this label
    // "lblAverageDialsPerMonth".
    dials = valueLabel(QStringLiteral("lblAverageDials") + suffix, QStringLiteral("0"), box);
    time = valueLabel(QStringLiteral("lblAverageTime") + suffix, QStringLiteral("00:00:00"), box);
    cost = valueLabel(QStringLiteral("lblAverageCost") + suffix, m_view.FormatMoney(0, 0), box);
    form->addRow(QStringLiteral("Average Dials:"), dials);
    form->addRow(QStringLiteral("Average Time:"), time);
    form->addRow(QStringLiteral("Average Cost:"), cost);
    return box;
}

void frmStatistics::ReCalc() {
    const std::optional<StatisticsFigures> figures = StatisticsFigures::ReCalc(m_view);
    // With no entry shown there are no figures, and every label and the graph keep their texts; on
    // the first call these are the zero placeholders.
    if (!figures)
        return;
    lblTotalDials->setText(figures->totalDials);
    lblAverageTimePerDial->setText(figures->averageTimePerDial);
    lblAverageCostPerDial->setText(figures->averageCostPerDial);
    lblFailureRate->setText(figures->failureRate);
    showAverages(lblAverageDialsPerDay, lblAverageTimePerDay, lblAverageCostPerDay,
                 figures->perDay);
    showAverages(lblAverageDialsPerMonth, lblAverageTimePerMonth, lblAverageCostPerMonth,
                 figures->perMonth);
    m_graph->setValues(figures->dayTotals);
}
