// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs Qt DBus and Qt Test.
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A session bus of the test's own: a dbus-daemon started for it, which this
// process takes as its session bus (start() must run before anything here
// uses the session bus); programs the test starts get it through
// environment().
class PrivateSessionBus {
public:
    ~PrivateSessionBus() {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // Why there can be no private bus here; empty when there can.
    static QString missing() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return QStringLiteral("dbus-daemon is not installed (Debian package dbus)");
        return {};
    }

    bool start() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() ||
            !QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, kWaitMs))
            return false;
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
        return QDBusConnection::sessionBus().isConnected();
    }

    QString address() const { return m_address; }

    // The system's environment with this bus as the session bus.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return environment;
    }

private:
    static constexpr int kWaitMs = 10000;

    QProcess m_daemon;
    QString m_address;
};
