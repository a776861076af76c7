// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// Only one copy of the program times connections: the copy that holds a
// kernel lock (an open-file-description fcntl lock) on the lock file in the
// data folder. The kernel drops the lock with its process, so a lock can
// never be stale: what the file holds (nothing, garbage, a pid of another
// namespace) doesn't matter. A copy started by a profile change runs while
// the old copy is still closing, and takes the lock as soon as the old copy
// lets go of it. The copy that holds the lock listens on a pipe in the data
// folder, through which a later start asks it to show its window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char kLockFileName[] = "linktally.lock";
    static constexpr char kShowPipeName[] = "linktally.show";

    enum class Claim {
        Ours,        // the lock is held by this object
        HeldByOther, // a running copy holds it
        Unusable,    // the lock file can't be opened (errorString() says why)
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock unless another running copy holds it.
    Claim tryAcquire();
    // Keeps trying in the background until the lock is ours.
    void acquireWhenFree();
    bool isHeld() const { return m_held; }
    QString errorString() const { return m_error; }

    // Asks the copy that holds the lock to show its window; false when no
    // copy listens.
    static bool askRunningCopyToShow();

Q_SIGNALS:
    // Another start asked this copy, which holds the lock, to show itself.
    void showRequested();

private:
    bool openLockFile();
    void noteError(); // errno, with the lock file's path
    void listenForShowRequests();
    void readShowRequests();

    int m_fd = -1;
    int m_showFd = -1;
    QSocketNotifier* m_showNotifier = nullptr;
    bool m_held = false;
    QString m_error;
    QTimer m_retry;
};
