// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

// An X server of the test's own (Xvfb) and what a window manager would read
// of the windows on it (xwininfo, xprop).
namespace PrivateXServer {

constexpr int kWaitMs = 15000;

// Starts Xvfb in server (which the caller ends); its display name (":N"),
// or empty when there is none.
inline QString start(QProcess& server) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return {};
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(kWaitMs))
        number += server.readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : u':' + QString::fromLatin1(number);
}

// Why the window tools can't run here; empty when they can.
inline QString toolsMissing() {
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        return QStringLiteral("xprop and xwininfo (package x11-utils) are needed to read window "
                              "captions");
    return {};
}

inline QString runTool(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Names as UTF-8: in a locale the system lacks the tools escape them.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(kWaitMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a window manager shows as the caption of the window whose name
// starts with name: its _NET_WM_NAME; empty while there is no such window.
inline QString desktopCaption(const QString& display, const QString& name) {
    const QRegularExpression window(QStringLiteral("^\\s*(0x[0-9a-f]+) \"") +
                                        QRegularExpression::escape(name),
                                    QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found =
        window.match(runTool(display, QStringLiteral("xwininfo"), {"-root", "-tree"}));
    if (!found.hasMatch())
        return {};
    const QString property =
        runTool(display, QStringLiteral("xprop"), {"-id", found.captured(1), "_NET_WM_NAME"})
            .trimmed();
    const qsizetype quote = property.indexOf(u'"');
    return quote < 0 ? QString() : property.mid(quote + 1).chopped(1);
}

// Whether a window named name (exactly) of program is mapped and viewable.
inline bool isViewable(const QString& display, const QString& name, const QString& program) {
    const QRegularExpression window(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"") + QRegularExpression::escape(name) +
            QStringLiteral("\": \\(\"") + QRegularExpression::escape(program),
        QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator found =
        window.globalMatch(runTool(display, QStringLiteral("xwininfo"), {"-root", "-tree"}));
    while (found.hasNext()) {
        if (runTool(display, QStringLiteral("xwininfo"), {"-id", found.next().captured(1)})
                .contains(QLatin1String("Map State: IsViewable")))
            return true;
    }
    return false;
}

} // namespace PrivateXServer
