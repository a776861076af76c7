// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// The log viewer, tallyscope, installed beside linktally.
namespace LogViewer {

// tallyscope in the folder of the running program, else the one found on
// PATH; empty when there is none.
QString programPath();

// Starts the log viewer in a process of its own, without a shell and
// without waiting for it. False when it can't be started.
bool start();

inline QString cantStartMessage() {
    return QCoreApplication::translate(
        "LogViewer", "Unable to run log viewer. Try starting it from the start menu.");
}

} // namespace LogViewer
