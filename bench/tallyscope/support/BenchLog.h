// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log every tallyscope benchmark runs on, and how they read memory.

#include "LogFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace BenchLog {

// Every benchmark runs on this many records; readers compare a log's entry count against it to
// check the load.
constexpr int kRecords = 1'000'000;

// A log of kRecords records like linktally writes them, made once per run.
inline const QString& generatedLog() {
    // The function-static directory, and so the file, lives until the program exits; every call
    // after the first returns the same path without writing again.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("log.dat"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("can't write %s", qPrintable(file));
        // A fixed seed makes every run write the same records, so figures from different runs
        // compare.
        std::mt19937 random(7);
        const QString profiles[] = {QStringLiteral("Home"), QStringLiteral("Work"),
                                    QStringLiteral("Default")};
        const QString lines[] = {QStringLiteral("MyISP Dial-up"), QStringLiteral("Backup line"),
                                 QStringLiteral("Office ISDN"), QStringLiteral("Mobile")};
        const QString comments[] = {
            QString(), QString(), QStringLiteral("called twice"),
            QStringLiteral("downloading the new drivers, line busy at first")};
        QByteArray batch;
        for (int n = 0; n < kRecords; ++n) {
            LogEntry e;
            // Every 300 consecutive records share a start date, so dates rise with the record
            // number.
            e.dateStarted = 36526 + n / 300;
            e.timeStarted = (random() % 86400) / 86400.0;
            e.timeFinished = (random() % 86400) / 86400.0;
            e.duration = random() % 7200 + (random() % 10) / 10.0;
            // random() % 300000 gives 0 to 299999, so costs run from 0 to 2.99999 in steps of
            // 0.00001.
            e.cost = (random() % 300000) / 100000.0;
            e.profile = profiles[random() % 3];
            e.connectionName = lines[random() % 4];
            e.comments = comments[random() % 4];
            e.failed = random() % 20 == 0;
            batch += LogFormat::record(e);
            // Records are written in chunks of just over 1 MiB rather than one write each; the
            // rest goes out after the loop.
            if (batch.size() > (1 << 20)) {
                out.write(batch);
                batch.clear();
            }
        }
        out.write(batch);
        return file;
    }();
    return path;
}

inline double megabytes(qint64 bytes) {
    return bytes / 1.0e6;
}

// Returns the number after the field name on the first line of /proc/self/status that starts with
// it; e.g. "VmHWM:   20480 kB" gives 20480, as std::stol skips the spaces and stops at " kB". A
// missing field gives 0.
inline long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

inline void resetPeakMemory() {
    // Resets the kernel's peak resident-set figure, so the next VmHWM: reading counts from here.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace BenchLog
