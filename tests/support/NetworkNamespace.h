// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// A network namespace (`ip netns`) for as long as the object lives, for the
// tests that give the stand-in pppd a ppp0 of its own.
class NetworkNamespace {
public:
    explicit NetworkNamespace(const QString& tag)
        : m_name(QStringLiteral("lt-%1-%2").arg(tag).arg(::getpid())) {
        m_created = runIp({QStringLiteral("netns"), QStringLiteral("add"), m_name}, &m_error) == 0;
    }
    ~NetworkNamespace() {
        if (m_created)
            runIp({QStringLiteral("netns"), QStringLiteral("delete"), m_name});
    }
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    // Why no namespace with a stand-in ppp0 can be made here; empty when one can.
    static QString unavailable() {
        if (::geteuid() != 0)
            return QStringLiteral("needs root: creates a network namespace with `ip netns add`");
        if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
            return QStringLiteral("`ip` (iproute2) is not installed");
        if (!QFile::exists(QStringLiteral("/dev/net/tun")))
            return QStringLiteral("no /dev/net/tun for the stand-in ppp0");
        return {};
    }

    bool created() const { return m_created; }
    // Why `ip netns add` failed.
    QString error() const { return QStringLiteral("`ip netns add` failed: ") + m_error; }
    QString name() const { return m_name; }
    // The `ip` arguments that run a program inside the namespace.
    QStringList prefix() const { return {QStringLiteral("netns"), QStringLiteral("exec"), m_name}; }

private:
    static int runIp(const QStringList& arguments, QString* error = nullptr) {
        QProcess ip;
        ip.start(QStringLiteral("ip"), arguments);
        ip.waitForFinished(15000);
        if (error)
            *error = QString::fromLocal8Bit(ip.readAllStandardError()).trimmed();
        return ip.exitStatus() == QProcess::NormalExit ? ip.exitCode() : -1;
    }

    QString m_name;
    QString m_error;
    bool m_created = false;
};
