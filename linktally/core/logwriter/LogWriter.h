// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

// Appends records to log.dat. Each record goes to the file whole (all ten
// lines in one write, holding the log's lock), so a failure or a crash never
// leaves half a record that would swallow the next one: a write that fails
// part-way is cut back off the file. The file is opened and closed for each
// write, so one failure does not affect later appends.
//
// A record that can't be written (the lock is busy, the disk is full, the
// folder is read-only) is not lost: it waits in memory, in order, and goes
// to the file before any later record, at the next append or retry. What is
// still waiting when the program ends goes to log.dat.pending beside the
// log, whose records join the log the next time a record is written.
class LogWriter {
public:
    // How long an append or a retry waits for the log's lock: short, so a
    // busy log never holds up the meter's ticks; the record waits instead.
    static constexpr int kLockWaitMs = 200;
    // At exit the last try may wait longer: it is the last one.
    static constexpr int kExitLockWaitMs = 2000;
    // A busy lock is only worth telling once it has lasted this long.
    static constexpr int kBusyNoticeAfterMs = 5000;

    // What finish() did with the records still waiting.
    enum class Finish { NothingWaiting, KeptForNextTime, Lost };

    // log.dat in the data folder.
    LogWriter();
    // Any other file (its folder must exist).
    explicit LogWriter(const QString& logPath)
        : m_path(logPath) {}
    // Whatever is still waiting is kept for next time (see finish()).
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    QString path() const { return m_path; }
    // Where records still waiting at exit are kept.
    QString pendingPath() const { return m_path + QStringLiteral(".pending"); }

    // Appends the record with its comment, after any records still waiting;
    // false when it could not be written now (it then waits for a retry,
    // and the file is as it was before).
    bool append(const LogEntry& entry);
    // Writes the records still waiting; true when none are left.
    bool retryPending(int lockWaitMs = kLockWaitMs);
    bool hasPending() const { return !m_pending.isEmpty(); }
    qsizetype pendingCount() const { return m_pending.size(); }

    // True once per run of failures (from the first record that could not
    // be written until none is waiting), as soon as it is worth telling:
    // at once for a file that can't be written, after kBusyNoticeAfterMs
    // for a lock that stays busy.
    bool takeFailureNotice();

    // The last try at exit; records still waiting then are appended to
    // pendingPath() (a private file, the same bytes as in the log).
    Finish finish();

private:
    enum class Outcome { Written, Busy, Unwritable };
    Outcome writePending(int lockWaitMs);
    void noteOutcome(Outcome outcome, bool wasWaiting);
    bool keepForNextTime();

    QString m_path;
    bool m_inDataFolder = false; // creates the data folder when it is missing
    QList<QByteArray> m_pending; // whole records, oldest first
    QElapsedTimer m_failingSince;
    bool m_unwritable = false; // this run of failures met more than a busy lock
    bool m_told = false;
};
