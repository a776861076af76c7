// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "DataFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRetryIntervalMs = 500;

QString lockFilePath() {
    return DataFolder::filePath(QString::fromLatin1(SingleInstance::kLockFileName));
}

QByteArray showPipePath() {
    return QFile::encodeName(
        DataFolder::filePath(QString::fromLatin1(SingleInstance::kShowPipeName)));
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent) {
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (tryAcquire() != Claim::HeldByOther)
            m_retry.stop();
    });
}

SingleInstance::~SingleInstance() {
    delete m_showNotifier;
    if (m_showFd >= 0)
        ::close(m_showFd);
    if (m_fd >= 0)
        ::close(m_fd); // closing the description drops the lock
}

bool SingleInstance::openLockFile() {
    if (m_fd >= 0)
        return true;
    // Close-on-exec: a copy started by a profile change must not inherit the
    // description, or it would hold the old copy's lock for ever.
    m_fd =
        ::open(QFile::encodeName(lockFilePath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        return true;
    noteError();
    return false;
}

void SingleInstance::noteError() {
    m_error =
        QStringLiteral("%1: %2").arg(lockFilePath(), QString::fromLocal8Bit(std::strerror(errno)));
}

SingleInstance::Claim SingleInstance::tryAcquire() {
    if (m_held)
        return Claim::Ours;
    if (!openLockFile())
        return Claim::Unusable;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET; // l_start and l_len 0: the whole file
    if (::fcntl(m_fd, F_OFD_SETLK, &whole) == 0) {
        m_held = true;
        listenForShowRequests();
        return Claim::Ours;
    }
    if (errno == EAGAIN || errno == EACCES)
        return Claim::HeldByOther;
    noteError(); // e.g. a file system without such locks
    return Claim::Unusable;
}

void SingleInstance::acquireWhenFree() {
    if (tryAcquire() == Claim::HeldByOther)
        m_retry.start();
}

// Showing the window on request is a convenience: where the pipe can't be
// made, the copy runs as well without it.
void SingleInstance::listenForShowRequests() {
    const QByteArray path = showPipePath();
    struct stat info {};
    // Only the lock holder makes the pipe, so anything else by that name is left over.
    if (::lstat(path.constData(), &info) == 0 && !S_ISFIFO(info.st_mode))
        ::unlink(path.constData());
    if (::mkfifo(path.constData(), 0600) != 0 && errno != EEXIST)
        return;
    // Opened for writing too: with a writer of its own the pipe never reports
    // end-of-file between requests.
    m_showFd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_showFd < 0)
        return;
    m_showNotifier = new QSocketNotifier(m_showFd, QSocketNotifier::Read, this);
    connect(m_showNotifier, &QSocketNotifier::activated, this, &SingleInstance::readShowRequests);
}

void SingleInstance::readShowRequests() {
    char requests[64];
    while (::read(m_showFd, requests, sizeof requests) > 0) {
    }
    Q_EMIT showRequested();
}

bool SingleInstance::askRunningCopyToShow() {
    // Without a reader (no copy runs) the open fails at once instead of waiting.
    const int fd = ::open(showPipePath().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool asked = ::write(fd, "s", 1) == 1;
    ::close(fd);
    return asked;
}
