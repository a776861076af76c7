#include "SingleInstance.h"

#include "DataFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kRetryIntervalMs = 500;
}

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent) {
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (tryAcquire() != Claim::HeldByOther)
            m_retry.stop();
    });
}

SingleInstance::~SingleInstance() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the description drops the lock
}

bool SingleInstance::openLockFile() {
    if (m_fd >= 0)
        return true;
    const QString path = DataFolder::filePath(QString::fromLatin1(kLockFileName));
    // Close-on-exec: a copy started by a profile change must not inherit the
    // description, or it would hold the old copy's lock for ever.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        return true;
    m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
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
        return Claim::Ours;
    }
    if (errno == EAGAIN || errno == EACCES)
        return Claim::HeldByOther;
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return Claim::Unusable;
}

void SingleInstance::acquireWhenFree() {
    if (tryAcquire() == Claim::HeldByOther)
        m_retry.start();
}
