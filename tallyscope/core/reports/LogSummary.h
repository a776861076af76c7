// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class LogView;

// The shown dials of the viewer's last refresh added up by day, by month or
// by weekday, for tallyscope --report.
class LogSummary {
public:
    enum class Period { Daily, Monthly, Weekday };

    struct Row {
        QString period; // "2000-03-15", "2000-03" or "Monday".."Sunday"
        qsizetype dials = 0;
        qsizetype failed = 0;
        double seconds = 0;
        double cost = 0;
    };

    LogSummary(const LogView& view, Period period);

    // One row per period with dials, oldest first (Monday first by weekday).
    const QList<Row>& rows() const { return m_rows; }
    // The sum of the rows, its period empty.
    Row total() const;
    // Shown entries whose date could not be read: in no row.
    qsizetype undated() const { return m_undated; }

private:
    QList<Row> m_rows;
    qsizetype m_undated = 0;
};
