// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlarmNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

class QDBusMessage;

// Alarm notices through the desktop's notification server
// (org.freedesktop.Notifications on the session bus): the program's desktop
// entry and icon, its urgency, and "Disconnect now" when the server shows
// actions. Every call is asynchronous, so a server that hangs never holds
// the meter up; a server that is missing or fails makes the notice
// undelivered.
class DesktopNotifications : public QObject, public AlarmNotifier {
    Q_OBJECT
public:
    static constexpr char kDesktopEntry[] = "io.github.linktally.Linktally";
    static constexpr char kDisconnectAction[] = "disconnect";

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    Ticket show(const Notice& notice, std::function<void()> notDelivered) override;
    void withdraw(Ticket ticket) override;

private Q_SLOTS:
    // QtDBus delivers the server's signals to slots by name only.
    void takeAction(uint id, const QString& actionKey);
    void forget(uint id);

private:
    struct Shown {
        uint id = 0; // the server's, once it has answered
        std::function<void()> disconnectNow;
    };

    void callServer(const QDBusMessage& message, Ticket ticket,
                    const std::function<void()>& notDelivered,
                    const std::function<void(const QDBusMessage&)>& answered);
    void askCapabilitiesThenNotify(Ticket ticket, const Notice& notice,
                                   const std::function<void()>& notDelivered);
    void notify(Ticket ticket, const Notice& notice, bool withAction,
                const std::function<void()>& notDelivered);
    void close(uint id);
    void takeEarlyAction(const Shown& shown);
    void runDisconnect(const Shown& shown);

    QDBusConnection m_bus;
    QHash<Ticket, Shown> m_shown;
    QList<uint> m_earlyActions; // ids of "Disconnect now" before their notice was known
    Ticket m_lastTicket = 0;
};
