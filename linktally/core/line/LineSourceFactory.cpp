// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSourceFactory.h"

#include "AutoLineSource.h"
#include "CombinedLineSource.h"
#include "NetworkManagerLineSource.h"
#include "PppLineSource.h"

namespace {

// NetworkManager's part comes first, so its connections are listed before those of any pppd it did
// not start.
std::unique_ptr<LineSource> networkManagerAndOwnPppds(const QDBusConnection& bus) {
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.push_back(std::make_unique<NetworkManagerLineSource>(bus));
    parts.push_back(std::make_unique<PppLineSource>(QStringLiteral("/"),
                                                    PppLineSource::PppdChoice::NotNetworkManagers));
    return std::make_unique<CombinedLineSource>(std::move(parts));
}

// Trimmed and case-folded, so " PPP " also chooses the pppds alone.
bool isPppAlone(const QString& choice) {
    return choice.trimmed().toLower() == QLatin1StringView("ppp");
}

} // namespace

std::unique_ptr<LineSource> createLineSource() {
    const QString choice = qEnvironmentVariable("LINKTALLY_LINE");
    // The pppds alone need no system bus: the start does not wait to reach it.
    if (isPppAlone(choice))
        return std::make_unique<PppLineSource>();
    // Only here is the system bus reached, for the networkmanager and auto choices.
    return createLineSource(choice, QDBusConnection::systemBus());
}

std::unique_ptr<LineSource> createLineSource(const QString& choice, const QDBusConnection& bus) {
    const QString wanted = choice.trimmed().toLower();
    if (isPppAlone(wanted))
        return std::make_unique<PppLineSource>();
    if (wanted == QLatin1StringView("networkmanager"))
        return networkManagerAndOwnPppds(bus);
    // Any value that is neither ppp nor networkmanager, the empty one included, falls to
    // AutoLineSource.
    return std::make_unique<AutoLineSource>(bus);
}
