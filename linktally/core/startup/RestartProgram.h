// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Starts a fresh copy of the program after a profile change: the executable
// with the restart token as its only argument, detached, without a shell.
// Returns 0 when it started, else the error number to report (53, the
// program file could not be started).
int startNewCopy(const QString& programPath);
