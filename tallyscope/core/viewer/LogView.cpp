#include "LogView.h"

#include "DayNumber.h"
#include "DisplayFormats.h"
#include "NumberText.h"
#include "ViewerText.h"

#include <QSet>

#include <algorithm>

#include <cmath>
#include <optional>

namespace {

// A date filter's limit as a day number: the whole day of the date given.
std::optional<double> dateLimit(bool ticked, const QString& text, double whenUnticked) {
    if (!ticked)
        return whenUnticked;
    const std::optional<QDate> date = ViewerText::ParseDate(text);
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

LogView::LogView(LinktallyLog& log, QString currencySymbol)
    : m_log(log)
    , m_currencySymbol(std::move(currencySymbol)) {
    clearFigures();
}

double LogView::NoDateBefore() {
    return DayNumber::fromDate(QDate(1000, 1, 1));
}
double LogView::NoDateAfter() {
    return DayNumber::fromDate(QDate(3000, 1, 1));
}

void LogView::clearFigures() {
    m_dayTotals.fill(0);
    m_shownIndexes.clear();
    m_shownTime = m_shownCost = 0;
    m_shownCount = m_failedShown = 0;
    m_firstShownDate = m_earliestShownDate = NoDateBefore();
    m_lastLogDate = NoDateAfter();
}

LogView::Refresh LogView::DisplayLog(const LogFilter& filter, LogOrder order) {
    const std::optional<double> before =
        dateLimit(filter.beforeTicked, filter.before, NoDateAfter());
    if (!before)
        return Refresh::InvalidBefore;
    const std::optional<double> after = dateLimit(filter.afterTicked, filter.after, NoDateBefore());
    if (!after)
        return Refresh::InvalidAfter;

    clearFigures();
    const NameFilter profile(filter.profile);
    const NameFilter connection(filter.connection);
    const double threshold = ParseMoney(filter.cost);
    const qsizetype count = m_log.entryCount();
    m_shownIndexes.reserve(count);

    const bool oldestFirst = order == LogOrder::OldestFirst;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype index = oldestFirst ? k + 1 : count - k;
        const LogEntry& e = m_log.Entry(index);
        if (!passesDateFilters(e, *after, *before, filter))
            continue;
        if (threshold != 0 && !(e.Cost > threshold))
            continue;
        if (e.Failed ? !filter.showFailed : !filter.showSuccessful)
            continue;
        if (!profile.passes(e.Profile) || !connection.passes(e.connectionName))
            continue;
        addShown(index, e);
    }
    m_lastLogDate = lastLogDate();
    return Refresh::Done;
}

// Only the calendar day counts, so "Before" includes its own date. An
// entry without a date is in no date range.
bool LogView::passesDateFilters(const LogEntry& e, double after, double before,
                                const LogFilter& filter) {
    if (!e.hasDate)
        return !filter.afterTicked && !filter.beforeTicked;
    const double day = std::floor(e.DateStarted);
    return day >= after && day <= before;
}

// The date of the log's last entry that has one.
double LogView::lastLogDate() const {
    for (qsizetype index = m_log.entryCount(); index >= 1; --index)
        if (const LogEntry& e = m_log.Entry(index); e.hasDate)
            return e.DateStarted;
    return NoDateAfter();
}

void LogView::addShown(qsizetype index, const LogEntry& e) {
    m_shownIndexes.append(index);
    // An entry whose date could not be read is listed but is no dial: it
    // has no day, and the log's totals leave it out as well.
    if (!e.hasDate)
        return;
    if (e.Failed)
        ++m_failedShown;
    m_shownTime += e.Duration;
    m_shownCost += e.Cost;
    if (m_shownCount == 0)
        m_firstShownDate = m_earliestShownDate = e.DateStarted;
    else if (e.DateStarted < m_earliestShownDate)
        m_earliestShownDate = e.DateStarted;
    m_dayTotals[size_t(ViewerText::Weekday(e.DateStarted) - 1)] += e.Duration;
    ++m_shownCount;
}

void LogView::DeleteEntries(const QList<qsizetype>& indexes) {
    const qsizetype count = m_log.entryCount();
    QList<qsizetype> deleted;
    for (qsizetype index : indexes)
        if (index >= 1 && index <= count)
            deleted.append(index);
    m_log.deleteEntries(deleted);
    m_logChanged = true;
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
        addShown(renumbered, m_log.Entry(renumbered));
    }
    m_lastLogDate = lastLogDate();
}

void LogView::SetComments(const QList<qsizetype>& indexes, const QString& comments) {
    for (qsizetype index : indexes)
        m_log.setComments(index, comments);
    m_logChanged = true;
}

QString LogView::FormatMoney(double value, int extra) const {
    return DisplayFormats::FormatMoney(value, extra, m_currencySymbol);
}

double LogView::ParseMoney(const QString& text) const {
    QString rest = text;
    if (!m_currencySymbol.isEmpty())
        rest.remove(m_currencySymbol);
    return NumberText::LeadingNumber(rest);
}

const std::array<QString, 8>& LogView::DayAbbrevs() {
    static const std::array<QString, 8> names = {QStringLiteral("null"), QStringLiteral("Mon"),
                                                 QStringLiteral("Tue"),  QStringLiteral("Wed"),
                                                 QStringLiteral("Thu"),  QStringLiteral("Fri"),
                                                 QStringLiteral("Sat"),  QStringLiteral("Sun")};
    return names;
}

QStringList LogView::ColumnTitles() {
    return {QStringLiteral("Date"),         QStringLiteral("Failed"),
            QStringLiteral("Time Started"), QStringLiteral("Time Finished"),
            QStringLiteral("Duration"),     QStringLiteral("Cost"),
            QStringLiteral("Profile"),      QStringLiteral("Connection"),
            QStringLiteral("Comments")};
}

QString LogView::DateCellText(double dayNumber) {
    return ViewerText::DateText(dayNumber) + QStringLiteral(" (") +
           DayAbbrevs()[size_t(ViewerText::Weekday(dayNumber))] + u')';
}

QString LogView::CellText(qsizetype logIndex, LogColumn column) const {
    const LogEntry& e = m_log.Entry(logIndex);
    switch (column) {
    case LogColumn::Date:
        if (!e.hasDate)
            return {};
        return DateCellText(e.DateStarted);
    case LogColumn::Failed:
        return e.Failed ? QStringLiteral("Yes") : QStringLiteral("No");
    case LogColumn::TimeStarted:
        return ViewerText::TimeText(e.TimeStarted);
    case LogColumn::TimeFinished:
        return ViewerText::TimeText(e.TimeFinished);
    case LogColumn::Duration:
        return DisplayFormats::FormatDuration(e.Duration);
    case LogColumn::Cost:
        return FormatMoney(e.Cost, 0);
    case LogColumn::Profile:
        return e.Profile;
    case LogColumn::Connection:
        return e.connectionName;
    case LogColumn::Comments:
        return e.Comments;
    }
    return {};
}

QStringList LogView::ConnectionNames() const {
    QStringList names;
    QSet<QString> seen;
    const QString* previous = nullptr;
    for (qsizetype i = 1, count = m_log.entryCount(); i <= count; ++i) {
        const QString& name = m_log.Entry(i).connectionName;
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
