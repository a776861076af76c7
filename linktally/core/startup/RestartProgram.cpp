// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestartProgram.h"

#include "CommandLine.h"

#include <QProcess>

namespace {
constexpr int kErrFileNotFound = 53;
}

int startNewCopy(const QString& programPath) {
    // The token is the only argument, so the new copy's words have the token at index 1, which
    // makes isRestart true there. A failed start gives 53.
    return QProcess::startDetached(programPath, {CommandLine::kRestartToken}) ? 0
                                                                              : kErrFileNotFound;
}
