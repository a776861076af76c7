// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineSource.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QSet>

class QDBusMessage;

// The dial-up line as NetworkManager shows it on the system bus: its active
// connections of type gsm, cdma, pppoe or bluetooth that are activating or
// activated are listed (handle: the active connection's object path, entry
// name: its Id); "connected" while one of them is activated. Hang-up asks
// NetworkManager to deactivate the connection, which it does or refuses by
// its own permission checks; a refusal comes back with NetworkManager's
// D-Bus error.
//
// The list is read from the bus once and kept: it is read again only after
// NetworkManager has said that something the list depends on changed (its
// ActiveConnections, or a property of a listed dial-up active connection, by
// org.freedesktop.DBus.Properties.PropertiesChanged), after its name on the
// bus changed owner, after a hang-up was asked for, and after a read that
// failed. A look at the line with nothing changed makes no D-Bus call.
// Signals that have arrived are taken into account before every answer, so
// a change NetworkManager announced before a look is seen by that look.
//
// One read spends at most `timeoutMs` on the bus in all, so a hung
// NetworkManager can't stall the metering tick; whatever can't be read in
// time reads as "not connected", with readFailed set. A bus without
// NetworkManager reads whole: it has no connections. A bus that has gone
// reads as failed.
class NetworkManagerLineSource : public QObject, public LineSource {
    Q_OBJECT
public:
    explicit NetworkManagerLineSource(const QDBusConnection& bus = QDBusConnection::systemBus(),
                                      int timeoutMs = 250);

    LineSnapshot snapshot() override;
    std::optional<HangUpFailure> hangUp(const LineConnection& connection) override;

    // NetworkManager's name has an owner, as the bus last said (asked once,
    // then followed by its NameOwnerChanged signals).
    bool isOnTheBus();

    // NetworkManager's name has an owner on this bus.
    static bool isRunningOn(const QDBusConnection& bus, int timeoutMs = 250);

private Q_SLOTS:
    void onManagerPropertiesChanged(const QDBusMessage& signal);
    void onActiveConnectionPropertiesChanged(const QDBusMessage& signal);
    void onOwnerChanged(const QDBusMessage& signal);

private:
    enum class ListRead { Read, NoNetworkManager, Failed };

    void followTheBus();
    void takeSignalsWaiting();
    LineSnapshot readLine();
    QDBusMessage callWithin(const QDBusMessage& call, const QDeadlineTimer& deadline);
    ListRead readActiveConnectionPaths(QStringList& into, const QDeadlineTimer& deadline);
    void addIfDialUp(const QString& path, const QDeadlineTimer& deadline, LineSnapshot& into);

    QDBusConnection m_bus;
    int m_timeoutMs;
    std::optional<LineSnapshot> m_kept; // the last list read whole, while nothing has changed
    QSet<QString> m_dialUpPaths;        // the dial-up active connections last read, any state
    std::optional<bool> m_onTheBus;     // unknown until asked or told
};
