// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// An exclusive lock that every writer of log.dat holds while it changes the
// file: linktally while it appends a record, tallyscope while it rewrites
// the file. It lives on a separate lock file beside the log, so that
// replacing log.dat by rename does not lose it.
class LogFileLock {
public:
    // Waits up to timeoutMs for the lock on the lock file of logPath.
    explicit LogFileLock(const QString& logPath, int timeoutMs = 5000);
    ~LogFileLock();
    LogFileLock(const LogFileLock&) = delete;
    LogFileLock& operator=(const LogFileLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }
    // Not locked because another writer held the lock all along (rather
    // than because the lock file could not be opened).
    bool timedOut() const { return m_timedOut; }
    static QString lockFilePath(const QString& logPath);

private:
    int m_fd = -1;
    bool m_timedOut = false;
};
