// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs Qt DBus and Qt Test.
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A message bus of the test's own: a dbus-daemon started for it, which this
// process and the programs the test starts take as the session bus or the
// system bus (start() must run before anything here uses that bus).
class PrivateBus {
public:
    enum class Stands { ForTheSessionBus, ForTheSystemBus };

    explicit PrivateBus(Stands standsFor)
        : m_standsFor(standsFor) {}

    ~PrivateBus() {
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
        qputenv(addressVariable(), m_address.toLocal8Bit());
        return connection().isConnected();
    }

    QString address() const { return m_address; }

    // This process's connection to the bus.
    QDBusConnection connection() const {
        return m_standsFor == Stands::ForTheSessionBus ? QDBusConnection::sessionBus()
                                                       : QDBusConnection::systemBus();
    }

    // The system's environment with this bus in the place it stands for.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(addressVariable()), m_address);
        return environment;
    }

private:
    static constexpr int kWaitMs = 10000;

    const char* addressVariable() const {
        return m_standsFor == Stands::ForTheSessionBus ? "DBUS_SESSION_BUS_ADDRESS"
                                                       : "DBUS_SYSTEM_BUS_ADDRESS";
    }

    Stands m_standsFor;
    QProcess m_daemon;
    QString m_address;
};

// The private bus most tests need: the session bus.
class PrivateSessionBus : public PrivateBus {
public:
    PrivateSessionBus()
        : PrivateBus(Stands::ForTheSessionBus) {}
};
