// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DayNumber.h"
#include "LogFormat.h"
#include "RegistryValues.h"
#include "ViewerSettings.h"

#include <QDate>
#include <QFile>
#include <QList>

// Small logs and registry values for the viewer's tests.
namespace LogFixture {

// Rows are written as {date, cost, profile, connection, failed[, duration]}, so field order
// matters to every aggregate initialiser. Duration defaults to 600 s.
struct Row {
    QDate date;
    double cost;
    QString profile;
    QString connection;
    bool failed;
    double duration = 600;
};

// Writes the rows as linktally would, each started at 14:05:09 and
// finished at 14:45:10.
inline bool writeLog(const QString& path, const QList<Row>& rows) {
    QByteArray bytes;
    for (const Row& row : rows) {
        LogEntry e;
        e.dateStarted = DayNumber::fromDate(row.date);
        // Times are fractions of a day: 14:05:09 is 50709 s, and 50709 / 86400 ≈ 0.587.
        e.timeStarted = (14 * 3600 + 5 * 60 + 9) / 86400.0;
        e.timeFinished = (14 * 3600 + 45 * 60 + 10) / 86400.0;
        e.duration = row.duration;
        e.cost = row.cost;
        e.profile = row.profile;
        e.connectionName = row.connection;
        e.failed = row.failed;
        // Records are appended in row order, so entry n of the log is row n, counting from 1.
        bytes += LogFormat::record(e);
    }
    QFile file(path);
    // WriteOnly truncates any earlier file. The result is true only when the file opened and every
    // byte was written; an empty list gives an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline void setRegistryText(const QString& key, const QString& name, const QString& value) {
    // Values go under HKEY_LOCAL_MACHINE as REG_SZ strings.
    RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, key, name, value, Registry::REG_SZ);
}

inline QString registryText(const QString& key, const QString& name) {
    return RegistryValues::read(Registry::HKEY_LOCAL_MACHINE, key, name).toText();
}

} // namespace LogFixture
