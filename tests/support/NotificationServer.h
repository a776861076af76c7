// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs Qt DBus and Qt Test.
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// A desktop notification server for tests: python3-dbusmock's
// notification_daemon on a private session bus of its own, which this
// process takes as its session bus (start() must run before anything here
// uses the session bus). It records every call it gets.
class NotificationServer {
public:
    static constexpr char kService[] = "org.freedesktop.Notifications";
    static constexpr char kPath[] = "/org/freedesktop/Notifications";

    ~NotificationServer() { stopServer(); }

    // Why the tests can't run here; empty when they can.
    static QString missing() {
        if (const QString noBus = PrivateSessionBus::missing(); !noBus.isEmpty())
            return noBus;
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) !=
            0)
            return QStringLiteral("python3-dbusmock is not installed for /usr/bin/python3");
        return {};
    }

    // The private bus, made this process's session bus.
    bool startBus() { return m_bus.start(); }

    // The server, offering capabilities (words apart, e.g. "body actions").
    bool startServer(const QString& capabilities) {
        stopServer();
        QFile::remove(logPath());
        m_server.setProcessEnvironment(m_bus.environment());
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(kPython,
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                        QStringLiteral("--template"), QStringLiteral("notification_daemon"),
                        QStringLiteral("--parameters"),
                        QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities),
                        QStringLiteral("--logfile"), logPath()});
        return m_server.waitForStarted() && QTest::qWaitFor([] { return isRunning(); }, kWaitMs);
    }

    void stopServer() {
        if (m_server.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_server.processId()), SIGCONT);
        m_server.terminate();
        m_server.waitForFinished();
        QVERIFY(QTest::qWaitFor([] { return !isRunning(); }, kWaitMs));
    }

    // The server stops answering (it is stopped, not gone).
    void freeze() { ::kill(pid_t(m_server.processId()), SIGSTOP); }

    static bool isRunning() {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(kService));
    }

    // The calls the server got, a line each: "Notify "app" 0 "icon" ...".
    QStringList calls() const {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const qsizetype afterTime = line.indexOf(' ');
            if (afterTime > 0)
                lines << QString::fromUtf8(line.mid(afterTime + 1));
        }
        return lines;
    }
    QStringList callsOf(const QString& method) const {
        QStringList found;
        for (const QString& call : calls())
            if (call.startsWith(method + u' ') || call == method)
                found << call;
        return found;
    }

    // The person chooses an action of notification id.
    bool invokeAction(uint id, const QString& key) {
        QDBusMessage request = QDBusMessage::createMethodCall(
            QString::fromLatin1(kService), QString::fromLatin1(kPath),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        request.setArguments({QString::fromLatin1(kService), QStringLiteral("ActionInvoked"),
                              QStringLiteral("us"),
                              QVariantList{QVariant::fromValue(QDBusVariant(id)),
                                           QVariant::fromValue(QDBusVariant(key))}});
        return QDBusConnection::sessionBus().call(request).type() == QDBusMessage::ReplyMessage;
    }

private:
    static constexpr int kWaitMs = 10000;
    static inline const QString kPython = QStringLiteral("/usr/bin/python3");

    QString logPath() const { return m_folder.filePath(QStringLiteral("calls.log")); }

    QTemporaryDir m_folder;
    PrivateSessionBus m_bus; // outlives the server
    QProcess m_server;
};
