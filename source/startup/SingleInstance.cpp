#include "SingleInstance.h"

#include "DataFolder.h"

namespace {
constexpr int kRetryIntervalMs = 500;
}

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent), m_lock(DataFolder::filePath(QString::fromLatin1(kLockFileName))) {
    // A running copy holds the lock for hours; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (tryAcquire()) m_retry.stop();
    });
}

bool SingleInstance::tryAcquire() { return m_lock.isLocked() || m_lock.tryLock(0); }

void SingleInstance::acquireWhenFree() {
    if (!tryAcquire()) m_retry.start();
}
