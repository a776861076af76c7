// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcess>

// Ends (kill) and deletes the processes a test started, so none outlives it.
inline void endStartedProcesses(QList<QProcess*>& started, int waitMs) {
    for (QProcess* process : std::as_const(started)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(waitMs);
        }
        delete process;
    }
    started.clear();
}
