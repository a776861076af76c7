// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogFileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString LogFileLock::lockFilePath(const QString& logPath) {
    return logPath + QStringLiteral(".lock");
}

LogFileLock::LogFileLock(const QString& logPath, int timeoutMs) {
    const QByteArray path = QFile::encodeName(lockFilePath(logPath));
    // O_CREAT makes the lock file on first use; O_CLOEXEC keeps child processes from holding it.
    // On failure neither isLocked() nor timedOut() is set.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    QElapsedTimer waited;
    waited.start();
    // Non-blocking attempts every 5 ms bound the wait: the default 5000 ms allows about a
    // thousand.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (waited.elapsed() >= timeoutMs) {
            ::close(fd);
            m_timedOut = true;
            return;
        }
        QThread::msleep(5);
    }
    m_fd = fd;
}

LogFileLock::~LogFileLock() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}
