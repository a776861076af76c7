// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineSource.h"

#include <QHash>

#include <memory>
#include <vector>

// Several sources read as one line: their connections listed one after the
// other (parts in the order given), connected when any part is. A part whose
// list can't be read adds no connections; the list is unreadable only when
// no part could be read, but a read that failed in any part marks the whole
// snapshot (readFailed). Hang-up goes to the part that listed the connection.
class CombinedLineSource : public LineSource {
public:
    explicit CombinedLineSource(std::vector<std::unique_ptr<LineSource>> parts);

    LineSnapshot snapshot() override;
    std::optional<HangUpFailure> hangUp(const LineConnection& connection) override;

protected:
    // The snapshot of these parts alone (each one of the parts given at
    // construction), in the order given.
    LineSnapshot snapshotOf(const QList<LineSource*>& parts);

private:
    std::vector<std::unique_ptr<LineSource>> m_parts;
    QHash<QString, LineSource*> m_listedBy; // handle -> part, from the last snapshot
};
