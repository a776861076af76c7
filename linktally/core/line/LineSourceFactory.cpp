// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSourceFactory.h"

#include "AutoLineSource.h"
#include "CombinedLineSource.h"
#include "NetworkManagerLineSource.h"
#include "PppLineSource.h"

namespace {

std::unique_ptr<LineSource> networkManagerAndOwnPppds(const QDBusConnection& bus) {
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.push_back(std::make_unique<NetworkManagerLineSource>(bus));
    parts.push_back(std::make_unique<PppLineSource>(QStringLiteral("/"),
                                                    PppLineSource::PppdChoice::NotNetworkManagers));
    return std::make_unique<CombinedLineSource>(std::move(parts));
}

} // namespace

std::unique_ptr<LineSource> createLineSource() {
    return createLineSource(qEnvironmentVariable("LINKTALLY_LINE"), QDBusConnection::systemBus());
}

std::unique_ptr<LineSource> createLineSource(const QString& choice, const QDBusConnection& bus) {
    const QString wanted = choice.trimmed().toLower();
    if (wanted == QLatin1StringView("ppp"))
        return std::make_unique<PppLineSource>();
    if (wanted == QLatin1StringView("networkmanager"))
        return networkManagerAndOwnPppds(bus);
    return std::make_unique<AutoLineSource>(bus);
}
