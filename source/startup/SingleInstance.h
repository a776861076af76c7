#pragma once

#include <QLockFile>
#include <QObject>
#include <QTimer>

// Only one copy of the program times connections: the copy that holds the
// lock file in the data folder. A lock left by a copy that died is taken
// over. A copy started by a profile change runs while the old copy is still
// closing, and takes the lock as soon as the old copy lets go of it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char kLockFileName[] = "linktally.lock";

    explicit SingleInstance(QObject* parent = nullptr);

    // Takes the lock; false when another running copy holds it.
    bool tryAcquire();
    // Keeps trying in the background until the lock is ours.
    void acquireWhenFree();
    bool isHeld() const { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
    QTimer m_retry;
};
