// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs lt_tslog.
#include "LogEntry.h"
#include "LogReader.h"

#include <QFile>
#include <QList>

// log.dat as the viewer's reader sees it: every record with whether it was
// read whole.
struct LogReadBack {
    QList<LogEntry> entries;
    QList<bool> complete;
    QList<LogReader::Record> records;

    static LogReadBack of(const QString& path) {
        LogReadBack back;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return back;
        LogReader reader(file);
        LogEntry entry;
        LogReader::Record record;
        while (reader.next(entry, record)) {
            back.entries.append(entry);
            back.complete.append(record.complete);
            back.records.append(record);
            entry = LogEntry();
            record = LogReader::Record();
        }
        return back;
    }

    qsizetype size() const { return entries.size(); }
    bool allComplete() const { return !complete.contains(false); }
};
