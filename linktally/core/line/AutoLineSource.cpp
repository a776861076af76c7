#include "AutoLineSource.h"

#include "NetworkManagerLineSource.h"
#include "PppLineSource.h"

namespace {

std::vector<std::unique_ptr<LineSource>> partsOf(LineSource* first, LineSource* second) {
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.emplace_back(first);
    parts.emplace_back(second);
    return parts;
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
    if (m_networkManager->isOnTheBus()) {
        m_pppds->setChoice(PppLineSource::PppdChoice::NotNetworkManagers);
        const LineSnapshot s = snapshotOf({m_networkManager, m_pppds});
        if (m_networkManager->isOnTheBus())
            return s;
    }
    m_pppds->setChoice(PppLineSource::PppdChoice::All);
    return snapshotOf({m_pppds});
}
