// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogSummary.h"

#include "DayNumber.h"
#include "LogView.h"

#include <QMap>

#include <array>

namespace {

// Indexed by dayOfWeek() - 1, as QDate numbers Monday 1 to Sunday 7.
const std::array<QString, 7> kWeekdays = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                          QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                          QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                          QStringLiteral("Sunday")};

// A key that sorts the periods oldest first, and the period's name.
std::pair<QString, QString> periodOf(const QDate& date, LogSummary::Period period) {
    // ISO day and yyyy-MM texts sort as strings in date order, so they serve as both key and name;
    // a weekday's key is its digit, 1 to 7, so Monday sorts first.
    switch (period) {
    case LogSummary::Period::Daily: {
        const QString day = date.toString(Qt::ISODate);
        return {day, day};
    }
    case LogSummary::Period::Monthly: {
        const QString month = date.toString(QStringLiteral("yyyy-MM"));
        return {month, month};
    }
    case LogSummary::Period::Weekday:
        break;
    }
    return {QString::number(date.dayOfWeek()), kWeekdays.at(size_t(date.dayOfWeek() - 1))};
}

void add(LogSummary::Row& row, const LogSummary::Row& more) {
    row.dials += more.dials;
    row.failed += more.failed;
    row.seconds += more.seconds;
    row.cost += more.cost;
}

} // namespace

// Rows are kept in a QMap by key, so values() gives them in key order; undated entries are only
// counted.
LogSummary::LogSummary(const LogView& view, Period period) {
    QMap<QString, Row> rows;
    for (qsizetype index : view.shownIndexes()) {
        const LogEntry& e = view.log().entry(index);
        const QDate date = e.hasDate ? DayNumber::toDate(e.dateStarted) : QDate();
        if (!date.isValid()) {
            ++m_undated;
            continue;
        }
        const auto [key, name] = periodOf(date, period);
        Row& row = rows[key];
        // Set on every entry, always to the same name for the key, so a new row gets its name.
        row.period = name;
        // Each entry adds one dial, one failure when failed, and its duration and cost.
        add(row, {name, 1, e.failed ? 1 : 0, e.duration, e.cost});
    }
    m_rows = rows.values();
}

LogSummary::Row LogSummary::total() const {
    // A default Row, so the total's period stays empty.
    Row sum;
    for (const Row& row : m_rows)
        add(sum, row);
    return sum;
}
