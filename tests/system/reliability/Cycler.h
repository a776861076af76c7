// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>

// connection-cycler (see connection_cycler.cpp), run in the test's data
// folder, which it inherits through LINKTALLY_HOME.
namespace Cycler {

inline void start(QProcess& process, int first, int count = 0, int pauseUs = 0) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(CONNECTION_CYCLER),
                  {QString::number(first), QString::number(count), QString::number(pauseUs)});
}

// The number of the last connection it said it logged; 0 when none.
inline int lastLogged(QProcess& process) {
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    const QByteArray last = lines.last();
    return last.startsWith("logged ") ? last.mid(7).toInt() : 0;
}

// Runs count connections to the end; true when all were logged.
inline bool run(int first, int count) {
    QProcess process;
    start(process, first, count);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0 && lastLogged(process) == first + count - 1;
}

} // namespace Cycler
