// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One finished command: how it ended and what it printed.
struct ProcessRun {
    bool started = false;
    // The value stays -1 when the process could not start or did not exit normally, for example
    // after the kill below.
    int exitCode = -1;
    QString out;
    QString err;

    bool succeeded() const { return started && exitCode == 0; }

    // Everything worth showing when a check on this command fails.
    QByteArray report() const {
        return QStringLiteral("exit %1\n--- stdout\n%2\n--- stderr\n%3")
            .arg(exitCode)
            .arg(out, err)
            .toUtf8();
    }

    static ProcessRun of(const QString& program, const QStringList& arguments,
                         const QString& workingDirectory = QString(), int timeoutMs = 120000) {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        process.start(program, arguments);
        ProcessRun run;
        run.started = process.waitForStarted();
        if (!run.started) {
            run.err =
                QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
            return run;
        }
        // After the timeout the process is killed. The second wait then collects it, and because
        // it ends abnormally its exit code is reported as -1.
        if (!process.waitForFinished(timeoutMs))
            process.kill();
        process.waitForFinished();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Both streams are read only once the process has ended, so they hold everything it
        // printed.
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
};
