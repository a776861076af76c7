// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLineSource.h"

#include "NetworkManagerLineSource.h"
#include "PppLineSource.h"

namespace {

// The raw pointers become owned here, so the combined source deletes both parts; the subclass only
// keeps them as plain pointers.
std::vector<std::unique_ptr<LineSource>> partsOf(LineSource* first, LineSource* second) {
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.emplace_back(first);
    parts.emplace_back(second);
    return parts;
}

QSet<QString> handlesOf(const LineSnapshot& s) {
    QSet<QString> handles;
    for (const LineConnection& c : s.connections)
        handles.insert(c.handle);
    return handles;
}

} // namespace

AutoLineSource::AutoLineSource(const QDBusConnection& bus, const QString& root)
    : AutoLineSource(new NetworkManagerLineSource(bus),
                     new PppLineSource(root, PppLineSource::PppdChoice::NotNetworkManagers)) {}

AutoLineSource::AutoLineSource(NetworkManagerLineSource* networkManager, PppLineSource* pppds)
    : CombinedLineSource(partsOf(networkManager, pppds))
    , m_networkManager(networkManager)
    , m_pppds(pppds) {}

LineSnapshot AutoLineSource::snapshot() {
    // NetworkManager is checked again after the read, since the read itself may find it gone; then
    // the code falls through and lists every pppd in the same look.
    if (m_networkManager->isOnTheBus()) {
        m_pppds->setChoice(PppLineSource::PppdChoice::NotNetworkManagers);
        m_pppds->setListedAnyway(m_listedBeforeNetworkManager);
        const LineSnapshot s = snapshotOf({m_networkManager, m_pppds});
        if (m_networkManager->isOnTheBus()) {
            // A failed read leaves the set alone; otherwise pppds no longer listed drop out, so
            // {A, B} becomes {A} once B has ended.
            if (!s.readFailed)
                m_listedBeforeNetworkManager.intersect(handlesOf(s));
            return s;
        }
    }
    m_pppds->setChoice(PppLineSource::PppdChoice::All);
    const LineSnapshot s = snapshotOf({m_pppds});
    // While NetworkManager is away the set is replaced by every pppd this look listed.
    if (!s.readFailed)
        m_listedBeforeNetworkManager = handlesOf(s);
    return s;
}
