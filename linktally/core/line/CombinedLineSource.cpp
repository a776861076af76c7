// SPDX-License-Identifier: GPL-3.0-or-later
#include "CombinedLineSource.h"

#include <QCoreApplication>

CombinedLineSource::CombinedLineSource(std::vector<std::unique_ptr<LineSource>> parts)
    : m_parts(std::move(parts)) {}

LineSnapshot CombinedLineSource::snapshot() {
    QList<LineSource*> parts;
    for (const std::unique_ptr<LineSource>& part : m_parts)
        parts.append(part.get());
    return snapshotOf(parts);
}

LineSnapshot CombinedLineSource::snapshotOf(const QList<LineSource*>& parts) {
    LineSnapshot combined;
    // Cleared at each look, so hangUp reaches only connections of the last one.
    m_listedBy.clear();
    for (LineSource* part : parts) {
        const LineSnapshot s = part->snapshot();
        // connected and readFailed hold when any part's do; a part with an unreadable list still
        // adds those flags but no connections, and listReadable holds when any part's list was
        // readable.
        combined.connected = combined.connected || s.connected;
        combined.readFailed = combined.readFailed || s.readFailed;
        if (!s.listReadable)
            continue;
        combined.listReadable = true;
        for (const LineConnection& c : s.connections) {
            combined.connections.append(c);
            m_listedBy.insert(c.handle, part);
        }
    }
    return combined;
}

std::optional<HangUpFailure> CombinedLineSource::hangUp(const LineConnection& connection) {
    // The handle leads to the part that listed it; a handle not among the last look's gets a
    // failure asking to try again.
    if (LineSource* part = m_listedBy.value(connection.handle))
        return part->hangUp(connection);
    return HangUpFailure{QCoreApplication::translate("CombinedLineSource",
                                                     "it is not among the connections last read"),
                         QCoreApplication::translate("CombinedLineSource", "Try again.")};
}
