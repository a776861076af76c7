// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogView.h"

#include "DayNumber.h"
#include "DisplayFormats.h"
#include "NumberText.h"
#include "ViewerText.h"

#include <QSet>

#include <algorithm>

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The weekdays as the "Date" column names them, index = weekday (Monday = 1).
const char* const kDayAbbrevs[8] = {"null",
                                    QT_TRANSLATE_NOOP("LogView", "Mon"),
                                    QT_TRANSLATE_NOOP("LogView", "Tue"),
                                    QT_TRANSLATE_NOOP("LogView", "Wed"),
                                    QT_TRANSLATE_NOOP("LogView", "Thu"),
                                    QT_TRANSLATE_NOOP("LogView", "Fri"),
                                    QT_TRANSLATE_NOOP("LogView", "Sat"),
                                    QT_TRANSLATE_NOOP("LogView", "Sun")};

// A date filter's limit as a day number: the whole day of the date given.
std::optional<double> dateLimit(bool ticked, const QString& text, double whenUnticked) {
    if (!ticked)
        return whenUnticked;
    const std::optional<QDate> date = ViewerText::parseDate(text);
    if (!date)
        return std::nullopt;
    return DayNumber::fromDate(*date);
}

// A name filter: "any" and "all" in any letter case pass everything,
// otherwise the names must match ignoring letter case.
struct NameFilter {
    explicit NameFilter(const QString& text)
        : m_text(text.toLower())
        , m_any(m_text == u"any" || m_text == u"all") {}
    bool passes(const QString& name) const {
        return m_any || name.compare(m_text, Qt::CaseInsensitive) == 0;
    }

private:
    QString m_text;
    bool m_any;
};

} // namespace

// Whether an entry passes every filter of a refresh.
class LogView::EntryFilter {
public:
    EntryFilter(const LogFilter& filter, double after, double before, double threshold)
        : m_filter(filter)
        , m_after(after)
        , m_before(before)
        , m_threshold(threshold)
        , m_profile(filter.profile)
        , m_connection(filter.connection) {}

    bool passes(const LogEntry& e) const {
        if (!passesDateFilters(e, m_after, m_before, m_filter))
            return false;
        if (m_threshold != 0 && !(e.cost > m_threshold))
            return false;
        if (e.failed ? !m_filter.showFailed : !m_filter.showSuccessful)
            return false;
        return m_profile.passes(e.profile) && m_connection.passes(e.connectionName);
    }

    // Hands take(index, entry) each entry that passes among the list's
    // places [from, to), in the list's order.
    template <typename Take>
    void walk(const LinktallyLog& log, LogOrder order, qsizetype from, qsizetype to,
              Take take) const {
        const qsizetype count = log.entryCount();
        const bool oldestFirst = order == LogOrder::OldestFirst;
        for (qsizetype k = from; k < to; ++k) {
            const qsizetype index = oldestFirst ? k + 1 : count - k;
            const LogEntry& e = log.entry(index);
            if (passes(e))
                take(index, e);
        }
    }

private:
    const LogFilter& m_filter;
    double m_after;
    double m_before;
    double m_threshold;
    NameFilter m_profile;
    NameFilter m_connection;
};

LogView::LogView(LinktallyLog& log, QString currencySymbol)
    : m_log(log)
    , m_currencySymbol(std::move(currencySymbol)) {
    clearFigures();
}

double LogView::noDateBefore() {
    return DayNumber::fromDate(QDate(1000, 1, 1));
}
double LogView::noDateAfter() {
    return DayNumber::fromDate(QDate(3000, 1, 1));
}

void LogView::clearFigures() {
    m_dayTotals.fill(0);
    m_shownIndexes.clear();
    m_shownTime = m_shownCost = 0;
    m_shownCount = m_failedShown = 0;
    m_firstShownDate = m_earliestShownDate = noDateBefore();
    m_lastLogDate = noDateAfter();
}

LogView::Refresh LogView::displayLog(const LogFilter& filter, LogOrder order) {
    const std::optional<double> before =
        dateLimit(filter.beforeTicked, filter.before, noDateAfter());
    if (!before)
        return Refresh::InvalidBefore;
    const std::optional<double> after = dateLimit(filter.afterTicked, filter.after, noDateBefore());
    if (!after)
        return Refresh::InvalidAfter;

    clearFigures();
    m_shownOrder = order;
    const EntryFilter passing(filter, *after, *before, parseMoney(filter.cost));
    const qsizetype count = m_log.entryCount();
    m_shownIndexes.reserve(count);
    const bool split =
        count >= m_splitFrom && count >= 2 && std::thread::hardware_concurrency() > 1;
    if (!split || !filterWithHelper(passing, count, order))
        passing.walk(m_log, order, 0, count,
                     [this](qsizetype index, const LogEntry& e) { addShown(index, e); });
    holdSumsFinite();
    m_lastLogDate = findLastLogDate();
    return Refresh::Done;
}

// Every cost and duration is finite, but their sum in doubles can pass the
// largest double, and an infinite figure would read as 0 everywhere. Such a
// sum is worked out again with a wider range and shown as the largest
// double of its sign when it is still beyond it.
void LogView::holdSumsFinite() {
    if (std::isfinite(m_shownCost) && std::isfinite(m_shownTime))
        return;
    long double cost = 0, time = 0;
    for (qsizetype index : std::as_const(m_shownIndexes)) {
        const LogEntry& e = m_log.entry(index);
        if (!e.hasDate)
            continue;
        cost += e.cost;
        time += e.duration;
    }
    constexpr long double kLargest = std::numeric_limits<double>::max();
    m_shownCost = double(std::clamp(cost, -kLargest, kLargest));
    m_shownTime = double(std::clamp(time, -kLargest, kLargest));
}

// Only the calendar day counts, so "Before" includes its own date. An
// entry without a date is in no date range.
bool LogView::passesDateFilters(const LogEntry& e, double after, double before,
                                const LogFilter& filter) {
    if (!e.hasDate)
        return !filter.afterTicked && !filter.beforeTicked;
    const double day = std::floor(e.dateStarted);
    return day >= after && day <= before;
}

// The date of the log's last entry that has one.
double LogView::findLastLogDate() const {
    for (qsizetype index = m_log.entryCount(); index >= 1; --index)
        if (const LogEntry& e = m_log.entry(index); e.hasDate)
            return e.dateStarted;
    return noDateAfter();
}

// The figures of the shown entries of a stretch of the list filtered on a
// helper thread: what can be added in any order to the same result is
// summed there; the terms of the sums of doubles are kept in the list's
// order, to be added after those of the stretch before.
struct LogView::HelperStretch {
    qsizetype shown = 0;
    qsizetype dials = 0;
    qsizetype failed = 0;
    double firstDate = 0;
    double earliestDate = 0;
    std::vector<std::array<double, 2>> durationAndCost;
    std::vector<quint8> weekdays; // index into m_dayTotals

    void reserve(qsizetype entries) {
        durationAndCost.reserve(size_t(entries));
        weekdays.reserve(size_t(entries));
    }
    void take(const LogEntry& e) {
        ++shown;
        if (!e.hasDate)
            return;
        if (dials++ == 0)
            firstDate = earliestDate = e.dateStarted;
        else if (e.dateStarted < earliestDate)
            earliestDate = e.dateStarted;
        failed += e.failed ? 1 : 0;
        durationAndCost.push_back({e.duration, e.cost});
        weekdays.push_back(quint8(ViewerText::weekday(e.dateStarted) - 1));
    }
};

// The list's second half is filtered on a helper thread while this one
// filters the first and sums its figures; both write straight into the
// list of shown entries, the helper from its half's place on. False, with
// nothing done, when no thread could be started.
bool LogView::filterWithHelper(const EntryFilter& passing, qsizetype count, LogOrder order) {
    const qsizetype half = count / 2;
    m_shownIndexes.resize(count);
    qsizetype* const shown = m_shownIndexes.data();
    qsizetype firstShown = 0;
    HelperStretch second;
    std::exception_ptr failure;
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                second.reserve(count - half);
                passing.walk(m_log, order, half, count, [&](qsizetype index, const LogEntry& e) {
                    shown[half + second.shown] = index;
                    second.take(e);
                });
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        m_shownIndexes.clear();
        return false;
    }
    try {
        passing.walk(m_log, order, 0, half, [&](qsizetype index, const LogEntry& e) {
            shown[firstShown++] = index;
            countShown(e);
        });
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failure)
        std::rethrow_exception(failure);
    if (firstShown < half)
        std::copy(shown + half, shown + half + second.shown, shown + firstShown);
    m_shownIndexes.resize(firstShown + second.shown);
    countHelperStretch(second);
    return true;
}

// Adds a later stretch's figures as if its entries had been counted here
// one by one: the sums of doubles take its terms in the list's order, so
// they come out as those of a single walk to the last bit.
void LogView::countHelperStretch(const HelperStretch& stretch) {
    if (stretch.dials == 0)
        return;
    if (m_shownCount == 0) {
        m_firstShownDate = stretch.firstDate;
        m_earliestShownDate = stretch.earliestDate;
    } else if (stretch.earliestDate < m_earliestShownDate) {
        m_earliestShownDate = stretch.earliestDate;
    }
    m_shownCount += stretch.dials;
    m_failedShown += stretch.failed;
    for (size_t k = 0; k < stretch.weekdays.size(); ++k) {
        const auto [duration, cost] = stretch.durationAndCost[k];
        m_shownTime += duration;
        m_shownCost += cost;
        m_dayTotals[stretch.weekdays[k]] += duration;
    }
}

void LogView::addShown(qsizetype index, const LogEntry& e) {
    m_shownIndexes.append(index);
    countShown(e);
}

// An entry whose date could not be read is listed but is no dial: it has
// no day, and the log's totals leave it out as well.
void LogView::countShown(const LogEntry& e) {
    if (!e.hasDate)
        return;
    if (e.failed)
        ++m_failedShown;
    m_shownTime += e.duration;
    m_shownCost += e.cost;
    if (m_shownCount == 0)
        m_firstShownDate = m_earliestShownDate = e.dateStarted;
    else if (e.dateStarted < m_earliestShownDate)
        m_earliestShownDate = e.dateStarted;
    m_dayTotals[size_t(ViewerText::weekday(e.dateStarted) - 1)] += e.duration;
    ++m_shownCount;
}

void LogView::deleteEntries(const QList<qsizetype>& indexes) {
    const qsizetype count = m_log.entryCount();
    QList<qsizetype> deleted;
    for (qsizetype index : indexes)
        if (index >= 1 && index <= count)
            deleted.append(index);
    m_log.deleteEntries(deleted);
    m_logChanged = true;
    ++m_revision;
    keepShownAfterDelete(deleted);
}

// The shown entries lose the deleted ones and the others take their new
// numbers, so the list and the figures stay right even if the next refresh
// can't run (a date filter holding no date).
void LogView::keepShownAfterDelete(QList<qsizetype> deleted) {
    std::sort(deleted.begin(), deleted.end());
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    const QList<qsizetype> shown = m_shownIndexes;
    clearFigures();
    for (qsizetype index : shown) {
        const auto below = std::lower_bound(deleted.begin(), deleted.end(), index);
        if (below != deleted.end() && *below == index)
            continue;
        const qsizetype renumbered = index - (below - deleted.begin());
        addShown(renumbered, m_log.entry(renumbered));
    }
    m_lastLogDate = findLastLogDate();
}

void LogView::setComments(const QList<qsizetype>& indexes, const QString& comments) {
    for (qsizetype index : indexes)
        m_log.setComments(index, comments);
    m_logChanged = true;
    ++m_revision;
}

QString LogView::formatMoney(double value, int extra) const {
    return DisplayFormats::formatMoney(value, extra, m_currencySymbol);
}

double LogView::parseMoney(const QString& text) const {
    QString rest = text;
    if (!m_currencySymbol.isEmpty())
        rest.remove(m_currencySymbol);
    return NumberText::leadingNumber(rest);
}

const std::array<QString, 8>& LogView::dayAbbrevs() {
    static const std::array<QString, 8> names = [] {
        std::array<QString, 8> latin;
        for (size_t day = 0; day < latin.size(); ++day)
            latin[day] = QString::fromLatin1(kDayAbbrevs[day]);
        return latin;
    }();
    return names;
}

QStringList LogView::columnTitles() {
    return {tr("Date"), tr("Failed"),  tr("Time Started"), tr("Time Finished"), tr("Duration"),
            tr("Cost"), tr("Profile"), tr("Connection"),   tr("Comments")};
}

QString LogView::dateCellText(double dayNumber) {
    return ViewerText::dateText(dayNumber) + QStringLiteral(" (") +
           tr(kDayAbbrevs[size_t(ViewerText::weekday(dayNumber))]) + u')';
}

QString LogView::cellText(qsizetype logIndex, LogColumn column) const {
    EntryTexts texts;
    return cellText(logIndex, column, texts);
}

QString LogView::cellText(qsizetype logIndex, LogColumn column, EntryTexts& texts) const {
    const LogEntry& e = m_log.entry(logIndex);
    switch (column) {
    case LogColumn::Date:
        if (!e.hasDate)
            return {};
        return dateCellText(e.dateStarted);
    case LogColumn::Failed:
        return e.failed ? m_yesText : m_noText;
    case LogColumn::TimeStarted:
        return texts.time(e.timeStarted);
    case LogColumn::TimeFinished:
        return texts.time(e.timeFinished);
    case LogColumn::Duration:
        return DisplayFormats::formatDuration(e.duration);
    case LogColumn::Cost:
        return formatMoney(e.cost, 0);
    case LogColumn::Profile:
        return e.profile;
    case LogColumn::Connection:
        return e.connectionName;
    case LogColumn::Comments:
        return e.comments;
    }
    return {};
}

QStringList LogView::connectionNames() const {
    QStringList names;
    QSet<QString> seen;
    const QString* previous = nullptr;
    for (qsizetype i = 1, count = m_log.entryCount(); i <= count; ++i) {
        const QString& name = m_log.entry(i).connectionName;
        if (previous && *previous == name)
            continue;
        previous = &name;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    return names;
}
