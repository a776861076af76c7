#include "StatisticsFigures.h"

#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LogView.h"
#include "ReportText.h"
#include "ViewerText.h"

#include <cmath>

namespace {

// Averages per day times `periodDays`; nothing when a figure would not be finite.
std::optional<StatisticsFigures::Averages> averagesOver(const LogView& view, double days,
                                                        double periodDays) {
    const double dials = double(view.ShownCount()) / days * periodDays;
    const double time = view.ShownTime() / days * periodDays;
    const double cost = view.ShownCost() / days * periodDays;
    if (!std::isfinite(dials) || !std::isfinite(time) || !std::isfinite(cost))
        return std::nullopt;
    return StatisticsFigures::Averages{ReportText::FormatFixed(dials, 1, 1),
                                       DisplayFormats::FormatDuration(time),
                                       view.FormatMoney(cost, 0)};
}

} // namespace

qint64 StatisticsFigures::DaysCovered(const LogView& view) {
    // From the earliest shown date whatever the list's order: in newest-first
    // order the first entry listed is the newest and would shorten the span.
    const QDate from = DayNumber::toDate(view.EarliestShownDate());
    const QDate to = DayNumber::toDate(view.LastLogDate());
    if (!from.isValid() || !to.isValid())
        return 0;
    return ViewerText::PeriodSpan(QStringLiteral("d"), from, to);
}

std::optional<StatisticsFigures> StatisticsFigures::ReCalc(const LogView& view) {
    const qsizetype count = view.ShownCount();
    if (count == 0)
        return std::nullopt;

    StatisticsFigures f;
    f.totalDials = QString::number(count);
    f.averageTimePerDial = DisplayFormats::FormatDuration(view.ShownTime() / double(count));
    f.averageCostPerDial = view.FormatMoney(view.ShownCost() / double(count), 0);
    // In single precision, as the rate has always been computed.
    f.failureRate = ReportText::Percent(float(view.FailedShown()) / (float(count) / 100.0f));
    f.dayTotals = view.DayTotals();

    const qint64 days = DaysCovered(view);
    if (days > 0) {
        f.perDay = averagesOver(view, double(days), 1);
        f.perMonth = averagesOver(view, double(days), 30); // a month is 30 days throughout
    }
    return f;
}
