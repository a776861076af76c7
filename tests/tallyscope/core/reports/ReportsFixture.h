// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DayNumber.h"
#include "LinktallyLog.h"
#include "LogFormat.h"
#include "LogView.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QTime>

#include <memory>

// Logs for the statistics, export and print tests.
namespace ReportsFixture {

// One log entry as the tests state it: the date and times as QDate and QTime, and the duration in
// seconds. The defaults give a 600-second dial from 14:05:09 to 14:45:10 with profile Default and
// connection MyISP.
struct Row {
    QDate date;
    double duration = 600; // seconds
    double cost = 0;
    QString profile = QStringLiteral("Default");
    QString connection = QStringLiteral("MyISP");
    bool failed = false;
    QString comments;
    QTime started = QTime(14, 5, 9);
    QTime finished = QTime(14, 45, 10);
};

// Writes the rows as linktally would.
inline bool writeLog(const QString& path, const QList<Row>& rows) {
    // Each row becomes a LogEntry in day numbers and is formatted by LogFormat::record. The
    // function returns false when the file can't be opened or fewer bytes are written than were
    // made.
    QByteArray bytes;
    for (const Row& row : rows) {
        LogEntry e;
        e.dateStarted = DayNumber::fromDate(row.date);
        e.timeStarted = DayNumber::fromTime(row.started);
        e.timeFinished = DayNumber::fromTime(row.finished);
        e.duration = row.duration;
        e.cost = row.cost;
        e.profile = row.profile;
        e.connectionName = row.connection;
        e.failed = row.failed;
        e.comments = row.comments;
        bytes += LogFormat::record(e);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A log file and the viewer's view of it, refreshed with every entry shown.
struct ShownLog {
    // written is declared before log, so writeLog has made the file before LinktallyLog opens
    // path.
    ShownLog(const QString& path, const QList<Row>& rows, LogOrder order = LogOrder::OldestFirst)
        : written(writeLog(path, rows))
        , log(path) {
        view.displayLog(LogFilter(), order);
    }
    bool written;
    LinktallyLog log;
    LogView view{log, QStringLiteral("$")};
};

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    // An empty array also stands for a file that couldn't be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ReportsFixture

Q_DECLARE_METATYPE(ReportsFixture::Row)
