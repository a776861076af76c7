// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsFigures.h"

#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LogView.h"
#include "MonthProjection.h"
#include "ReportText.h"
#include "ViewerText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// An amount beyond the largest double (an average of costs near it, over a
// month), in the wider type's digits, rather than a wrong or missing figure.
QString wideMoney(const LogView& view, long double amount) {
    std::array<char, 5000> digits; // the widest long double in fixed notation
    const std::to_chars_result written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                       amount, std::chars_format::fixed, 2);
    return view.currencySymbol() + QString::fromLatin1(digits.data(), written.ptr - digits.data());
}

// Averages per day times `periodDays`; nothing when the shown totals are
// not finite themselves.
std::optional<StatisticsFigures::Averages> averagesOver(const LogView& view, double days,
                                                        double periodDays) {
    const double dials = double(view.shownCount()) / days * periodDays;
    const long double time = static_cast<long double>(view.shownTime()) / days * periodDays;
    const long double cost = static_cast<long double>(view.shownCost()) / days * periodDays;
    if (!std::isfinite(time) || !std::isfinite(cost))
        return std::nullopt;
    const double shortCost = double(cost);
    return StatisticsFigures::Averages{
        ReportText::formatFixed(dials, 1, 1),
        DisplayFormats::formatDuration(
            double(std::min<long double>(time, std::numeric_limits<double>::max()))),
        std::isfinite(shortCost) ? view.formatMoney(shortCost, 0) : wideMoney(view, cost)};
}

// The one profile of the shown dials of the month; nothing when there are
// several or none.
std::optional<QString> soleProfileOf(const LogView& view, const QDate& month) {
    std::optional<QString> profile;
    for (qsizetype index : view.shownIndexes()) {
        const LogEntry& e = view.log().entry(index);
        const QDate date = DayNumber::toDate(e.dateStarted);
        if (!e.hasDate || date.year() != month.year() || date.month() != month.month())
            continue;
        if (profile && *profile != e.profile)
            return std::nullopt;
        profile = e.profile;
    }
    return profile;
}

QString wordsFor(const char* english, StatisticsFigures::Words words) {
    return words == StatisticsFigures::Words::Shown
               ? QCoreApplication::translate("StatisticsFigures", english)
               : QString::fromLatin1(english);
}

QString moment(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// A projected amount, held to the largest number rather than shown as
// infinite when the month's costs are near it.
double heldFinite(double amount) {
    return std::min(amount, std::numeric_limits<double>::max());
}

} // namespace

StatisticsFigures::ThisMonth StatisticsFigures::thisMonth(const LogView& view, const QDateTime& now,
                                                          const FreeTimeOf& freeTimeOf) {
    const QList<MonthProjection::Usage> usages = MonthProjection::usagesOf(view);
    const MonthProjection month(usages, now);
    return {view.formatMoney(month.costSoFar(), 0),
            DisplayFormats::formatDuration(month.secondsSoFar()),
            view.formatMoney(heldFinite(month.projectedCost()), 0),
            DisplayFormats::formatDuration(heldFinite(month.projectedSeconds())),
            freeTimeRunsOut(view, now, freeTimeOf)};
}

QString StatisticsFigures::freeTimeRunsOut(const LogView& view, const QDateTime& now,
                                           const FreeTimeOf& freeTimeOf, Words words) {
    const QList<MonthProjection::Usage> usages = MonthProjection::usagesOf(view);
    const MonthProjection month(usages, now);
    if (!month.hasUsage())
        return wordsFor(QT_TRANSLATE_NOOP("StatisticsFigures", "No dials this month"), words);
    const std::optional<QString> profile = soleProfileOf(view, month.month());
    if (!profile)
        return wordsFor(QT_TRANSLATE_NOOP("StatisticsFigures", "Several profiles: filter one"),
                        words);
    const std::optional<double> freeSeconds = freeTimeOf(*profile);
    if (!freeSeconds)
        return wordsFor(QT_TRANSLATE_NOOP("StatisticsFigures", "No limit"), words);
    const std::optional<QDateTime> runsOut =
        MonthProjection(usages, now, *freeSeconds / 3600).freeTimeRunsOut();
    if (!runsOut)
        return wordsFor(QT_TRANSLATE_NOOP("StatisticsFigures", "Not this month"), words);
    if (*runsOut <= now)
        return wordsFor(QT_TRANSLATE_NOOP("StatisticsFigures", "Used up %1"), words)
            .arg(moment(*runsOut));
    return moment(*runsOut);
}

qint64 StatisticsFigures::daysCovered(const LogView& view) {
    // From the earliest shown date whatever the list's order: in newest-first
    // order the first entry listed is the newest and would shorten the span.
    const QDate from = DayNumber::toDate(view.earliestShownDate());
    const QDate to = DayNumber::toDate(view.lastLogDate());
    if (!from.isValid() || !to.isValid())
        return 0;
    return ViewerText::periodSpan(QStringLiteral("d"), from, to);
}

std::optional<StatisticsFigures> StatisticsFigures::reCalc(const LogView& view) {
    const qsizetype count = view.shownCount();
    if (count == 0)
        return std::nullopt;

    StatisticsFigures f;
    f.totalDials = QString::number(count);
    f.averageTimePerDial = DisplayFormats::formatDuration(view.shownTime() / double(count));
    f.averageCostPerDial = view.formatMoney(view.shownCost() / double(count), 0);
    // In single precision, as the rate has always been computed.
    f.failureRate = ReportText::percent(float(view.failedShown()) / (float(count) / 100.0f));
    f.dayTotals = view.dayTotals();

    const qint64 days = daysCovered(view);
    if (days > 0) {
        f.perDay = averagesOver(view, double(days), 1);
        f.perMonth = averagesOver(view, double(days), 30); // a month is 30 days throughout
    }
    return f;
}
