#pragma once

#include "LineSource.h"

#include <QDBusConnection>
#include <QDeadlineTimer>

class QDBusMessage;

// The dial-up line as NetworkManager shows it on the system bus: its active
// connections of type gsm, cdma, pppoe or bluetooth that are activating or
// activated are listed (handle: the active connection's object path, entry
// name: its Id); "connected" while one of them is activated. Hang-up asks
// NetworkManager to deactivate the connection, which it does or refuses by
// its own permission checks; a refusal comes back with NetworkManager's
// D-Bus error.
//
// One snapshot spends at most `timeoutMs` on the bus in all, so a hung
// NetworkManager can't stall the metering tick; whatever can't be read in
// time reads as "not connected", with readFailed set. A bus without
// NetworkManager reads whole: it has no connections.
class NetworkManagerLineSource : public LineSource {
public:
    explicit NetworkManagerLineSource(const QDBusConnection& bus = QDBusConnection::systemBus(),
                                      int timeoutMs = 250);

    LineSnapshot snapshot() override;
    std::optional<HangUpFailure> hangUp(const LineConnection& connection) override;

    // NetworkManager's name has an owner on this bus.
    static bool isRunningOn(const QDBusConnection& bus, int timeoutMs = 250);

private:
    QDBusMessage callWithin(const QDBusMessage& call, const QDeadlineTimer& deadline);
    enum class ListRead { Read, NoNetworkManager, Failed };

    ListRead readActiveConnectionPaths(QStringList& into, const QDeadlineTimer& deadline);
    void addIfDialUp(const QString& path, const QDeadlineTimer& deadline, LineSnapshot& into);

    QDBusConnection m_bus;
    int m_timeoutMs;
};
