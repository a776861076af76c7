// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CombinedLineSource.h"

#include <QDBusConnection>
#include <QSet>

class NetworkManagerLineSource;
class PppLineSource;

// The line as `auto` reads it: while NetworkManager is on the system bus,
// its dial-up connections and the pppds it did not start (as
// LINKTALLY_LINE=networkmanager reads it); while it is not, every pppd (as
// LINKTALLY_LINE=ppp). Which of the two is decided anew at every look, from
// NetworkManager's name on the bus as its NameOwnerChanged signals tell it,
// so a NetworkManager that comes after the program (an autostart ahead of
// it) or goes away (a restart, a stop) is followed.
//
// A connection being timed across the switch stays one connection, neither
// lost nor counted twice: when NetworkManager goes, a pppd it started that
// is still running is listed from that look on (connected while a ppp
// interface is up); when it comes, every pppd listed while it was away
// stays listed as long as it runs (a pppd left behind by a NetworkManager
// that crashed is no connection of the new one), and those it starts from
// then on are its own. A look whose read finds NetworkManager gone lists
// the pppds in the same look, so no look goes without them.
class AutoLineSource : public CombinedLineSource {
public:
    explicit AutoLineSource(const QDBusConnection& bus = QDBusConnection::systemBus(),
                            const QString& root = QStringLiteral("/"));

    LineSnapshot snapshot() override;

private:
    AutoLineSource(NetworkManagerLineSource* networkManager, PppLineSource* pppds);

    NetworkManagerLineSource* m_networkManager; // both owned by the combined line
    PppLineSource* m_pppds;
    QSet<QString> m_listedBeforeNetworkManager; // pppds listed while it was away, still running
};
