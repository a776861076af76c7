// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsWindow.h"

#include "DaysGraph.h"
#include "ElidingLabel.h"
#include "LogView.h"
#include "ViewerSettings.h"
#include "WidgetNames.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A figure: plain text, as amounts carry the user's currency symbol, and
// shortened with a tooltip should it be too long for the window.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent) {
    // Each value is an ElidingLabel, which is what showCounting later finds with findChildren; the
    // captions are plain QLabels and are left alone.
    QLabel* label = WidgetNames::named(new ElidingLabel(parent), name);
    label->setText(text);
    // Right-aligned so figures of different lengths end on one edge; selectable below so they can
    // be copied but not edited.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Returns the group box and hands back its form layout through the reference; the form belongs to
// the box. AllNonFixedFieldsGrow lets the values take the width the window gives, so they shorten
// only when the window is narrow.
QGroupBox* frame(const QString& title, QWidget* parent, QFormLayout*& form) {
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return box;
}

void showAverages(QLabel* dials, QLabel* time, QLabel* cost,
                  const std::optional<StatisticsFigures::Averages>& averages) {
    // With no averages the three labels keep their previous texts, which is how the per-day and
    // per-month frames stay as they were when the shown entries span no whole day.
    if (!averages)
        return;
    dials->setText(averages->dials);
    time->setText(averages->time);
    cost->setText(averages->cost);
}

} // namespace

// The clock and the free-time source start as the system clock and the viewer's settings; setClock
// and setFreeTimeOf change them only for later work, since a window opened WithFigures has already
// worked out its first figures here with these.
StatisticsWindow::StatisticsWindow(const LogView& view, QWidget* parent, Opening opening)
    : QWidget(parent, Qt::Window)
    , m_view(view)
    , m_now(&QDateTime::currentDateTime)
    , m_freeTimeOf(&ViewerSettings::freeTimePerMonth) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(tr("Statistics"));

    auto* frames = new QHBoxLayout;
    // buildPerPeriod sets the per-day and per-month label members through its reference
    // parameters, so all exist before showCounting or reCalc at the end writes to them.
    frames->addWidget(buildPerDial());
    frames->addWidget(buildPerPeriod(tr("Per Day"), QStringLiteral("PerDay"),
                                     averageDialsPerDayLabel, averageTimePerDayLabel,
                                     averageCostPerDayLabel));
    frames->addWidget(buildPerPeriod(tr("Per Month"), QStringLiteral("PerMonth"),
                                     averageDialsPerMonthLabel, averageTimePerMonthLabel,
                                     averageCostPerMonthLabel));

    // Made before reCalc below, which hands the graph the day totals.
    m_graph = new DaysGraph(this);
    auto* exit = new QPushButton(tr("Exit"), this);
    exit->setObjectName(QStringLiteral("Command1"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(buildThisMonth());
    layout->addWidget(new QLabel(tr("Percent of usage for each day of week"), this));
    layout->addWidget(m_graph, 1);
    layout->addLayout(buttons);
    // Comes last because showCounting walks every value label and reCalc writes every label and
    // the graph. WhileCounting leaves each value at "Counting..." until showFigures arrives;
    // otherwise the figures are worked out now, on this thread.
    if (opening == Opening::WhileCounting)
        showCounting();
    else
        reCalc();
}

void StatisticsWindow::showCounting() {
    m_counting = true;
    const QString notice = tr("Counting...");
    // findChildren searches recursively, so the value labels inside every group box are reached,
    // the free-time label included.
    for (ElidingLabel* value : findChildren<ElidingLabel*>())
        value->setText(notice);
}

QWidget* StatisticsWindow::buildPerDial() {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(tr("Per Dial"), this, form);
    // Zero in the view's money format, so even the starting text carries the user's currency.
    const QString noCost = m_view.formatMoney(0, 0);
    totalDialsLabel = valueLabel(QStringLiteral("lblTotalDials"), QStringLiteral("0"), box);
    averageTimePerDialLabel =
        valueLabel(QStringLiteral("lblAverageTimePerDial"), QStringLiteral("00:00:00"), box);
    averageCostPerDialLabel = valueLabel(QStringLiteral("lblAverageCostPerDial"), noCost, box);
    failureRateLabel = valueLabel(QStringLiteral("lblFailureRate"), QStringLiteral("0%"), box);
    form->addRow(tr("Total Dials:"), totalDialsLabel);
    form->addRow(tr("Average Time:"), averageTimePerDialLabel);
    form->addRow(tr("Average Cost:"), averageCostPerDialLabel);
    form->addRow(tr("Failure rate:"), failureRateLabel);
    return box;
}

QWidget* StatisticsWindow::buildPerPeriod(const QString& title, const QString& suffix,
                                          QLabel*& dials, QLabel*& time, QLabel*& cost) {
    QFormLayout* form = nullptr;
    QGroupBox* box = frame(title, this, form);
    // The object names join a fixed stem and the suffix, e.g. "lblAverageDials" and "PerDay" give
    // "lblAverageDialsPerDay".
    dials = valueLabel(QStringLiteral("lblAverageDials") + suffix, QStringLiteral("0"), box);
    time = valueLabel(QStringLiteral("lblAverageTime") + suffix, QStringLiteral("00:00:00"), box);
    cost = valueLabel(QStringLiteral("lblAverageCost") + suffix, m_view.formatMoney(0, 0), box);
    form->addRow(tr("Average Dials:"), dials);
    form->addRow(tr("Average Time:"), time);
    form->addRow(tr("Average Cost:"), cost);
    return box;
}

// The month so far on the left, the same at its pace by the month's end on
// the right, the free time below.
QWidget* StatisticsWindow::buildThisMonth() {
    auto* box = new QGroupBox(tr("This Month"), this);
    auto* grid = new QGridLayout(box);
    const QString noCost = m_view.formatMoney(0, 0);
    const QString noTime = QStringLiteral("00:00:00");
    monthCostSoFarLabel = valueLabel(QStringLiteral("lblMonthCostSoFar"), noCost, box);
    monthTimeSoFarLabel = valueLabel(QStringLiteral("lblMonthTimeSoFar"), noTime, box);
    monthProjectedCostLabel = valueLabel(QStringLiteral("lblMonthProjectedCost"), noCost, box);
    monthProjectedTimeLabel = valueLabel(QStringLiteral("lblMonthProjectedTime"), noTime, box);
    freeTimeRunsOutLabel = valueLabel(QStringLiteral("lblFreeTimeRunsOut"), QString(), box);
    // Puts the caption at the given column and its value just right of it: column 0 fills columns
    // 0 and 1, column 3 fills 3 and 4.
    const auto addRow = [&](int row, const QString& caption, QLabel* value, int column) {
        grid->addWidget(new QLabel(caption, box), row, column);
        grid->addWidget(value, row, column + 1);
    };
    // Column 2 keeps the two halves apart.
    addRow(0, tr("Cost so far:"), monthCostSoFarLabel, 0);
    addRow(1, tr("Time so far:"), monthTimeSoFarLabel, 0);
    addRow(0, tr("Cost by month end:"), monthProjectedCostLabel, 3);
    addRow(1, tr("Time by month end:"), monthProjectedTimeLabel, 3);
    grid->addWidget(new QLabel(tr("Free time runs out:"), box), 2, 0);
    // Starts at column 1 and spans four columns, through column 4, so a long free-time line may
    // run under both halves.
    grid->addWidget(freeTimeRunsOutLabel, 2, 1, 1, 4);
    // The empty column 2 is at least two letter widths of the box's font wide.
    grid->setColumnMinimumWidth(2, box->fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    // Only the two value columns stretch, and equally, so extra width goes to the figures and the
    // halves stay balanced.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return box;
}

std::function<StatisticsWindow::Figures()> StatisticsWindow::figuresWork() {
    // Runs on the caller's thread, the window's: every profile already met has its free time read
    // again from the source, picking up changed settings. On the first call the hash is empty and
    // nothing is read.
    for (auto it = m_freeTimes.begin(); it != m_freeTimes.end(); ++it)
        it.value() = m_freeTimeOf(it.key());
    // The work keeps only a reference to the view, which must outlive it, but copies of the free
    // times and of "now", taken at this call rather than when the work runs.
    return [&view = m_view, now = m_now(), freeTimes = m_freeTimes] {
        Figures figures{StatisticsFigures::reCalc(view), {}, now, std::nullopt};
        // A profile missing from the copy answers nothing and is recorded; should several be
        // missing, only the last one asked for is kept, and showThisMonth works the free-time line
        // out again through the live source.
        const auto knownFreeTime = [&](const QString& profile) -> std::optional<double> {
            const auto known = freeTimes.constFind(profile);
            if (known != freeTimes.cend())
                return *known;
            figures.unknownProfile = profile;
            return std::nullopt;
        };
        figures.month = StatisticsFigures::thisMonth(view, now, knownFreeTime);
        return figures;
    };
}

void StatisticsWindow::reCalc() {
    // Makes the work and runs it at once on this thread.
    showFigures(figuresWork()());
}

void StatisticsWindow::showFigures(const Figures& figures) {
    m_counting = false;
    // Shown before the check below, so the month follows a refresh with no shown entry while the
    // other labels and the graph keep their texts.
    showThisMonth(figures);
    if (!figures.figures)
        return;
    const StatisticsFigures& f = *figures.figures;
    totalDialsLabel->setText(f.totalDials);
    averageTimePerDialLabel->setText(f.averageTimePerDial);
    averageCostPerDialLabel->setText(f.averageCostPerDial);
    failureRateLabel->setText(f.failureRate);
    showAverages(averageDialsPerDayLabel, averageTimePerDayLabel, averageCostPerDayLabel, f.perDay);
    showAverages(averageDialsPerMonthLabel, averageTimePerMonthLabel, averageCostPerMonthLabel,
                 f.perMonth);
    m_graph->setValues(f.dayTotals);
}

// Follows every refresh, even one that shows no entry: the month's figures
// are then honestly nothing so far. A profile first met here has its free
// time read now, on the window's thread, where the settings are read.
void StatisticsWindow::showThisMonth(const Figures& figures) {
    // A copy, since its free-time line may be replaced below.
    StatisticsFigures::ThisMonth month = figures.month;
    if (figures.unknownProfile) {
        // Stored so the next figuresWork finds this profile in its copy.
        m_freeTimes.insert(*figures.unknownProfile, m_freeTimeOf(*figures.unknownProfile));
        // Worked out again with the live free-time source, on this thread, but with the same "now"
        // as the rest of the work so the month's lines agree.
        month.freeTimeRunsOut =
            StatisticsFigures::freeTimeRunsOut(m_view, figures.now, m_freeTimeOf);
    }
    monthCostSoFarLabel->setText(month.costSoFar);
    monthTimeSoFarLabel->setText(month.timeSoFar);
    monthProjectedCostLabel->setText(month.projectedCost);
    monthProjectedTimeLabel->setText(month.projectedTime);
    freeTimeRunsOutLabel->setText(month.freeTimeRunsOut);
}
