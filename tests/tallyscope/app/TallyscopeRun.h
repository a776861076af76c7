// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// What one run of the tallyscope program did.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs tallyscope as a script would: no display of any kind, in the
// language given.
inline Run tallyscope(const QStringList& arguments,
                      const std::function<void(QProcess&)>& setUp = nullptr,
                      const QString& language = QStringLiteral("en_GB.UTF-8")) {
    QProcess program;
    if (setUp)
        setUp(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb"); // a window would fail: there is no display
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("LANG", language);
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") + "/tallyscope/app/tallyscope",
                  arguments);
    Run run;
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}
