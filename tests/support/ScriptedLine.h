// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs lt_line (LineSource.h).
#include "LineSource.h"

#include <QStringList>

// A dial-up line that shows whatever the test sets. Hanging up records the
// connection's handle and, like a real line, removes every listed
// connection and drops the "connected" flag; unless `refusal` is set, which
// the hang-up then returns, leaving the line as it is.
class ScriptedLine : public LineSource {
public:
    LineSnapshot snapshot() override {
        ++snapshotsTaken;
        return current;
    }
    std::optional<HangUpFailure> hangUp(const LineConnection& connection) override {
        hungUp.append(connection.handle);
        if (refusal)
            return refusal;
        current.connections.removeIf(
            [&](const LineConnection& c) { return c.handle == connection.handle; });
        current.connected = false;
        return std::nullopt;
    }

    void idle() { current = LineSnapshot{true, {}, false}; }
    // One entry listed, not yet established.
    void dialling(const QString& entry = QStringLiteral("myisp")) {
        current = LineSnapshot{true, {{"1", entry}}, false};
    }
    // One entry listed and established.
    void connected(const QString& entry = QStringLiteral("myisp")) {
        current = LineSnapshot{true, {{"1", entry}}, true};
    }

    // A snapshot that could not be read (a /proc race, a slow bus).
    void unreadable() { current = LineSnapshot{false, {}, false, true}; }

    LineSnapshot current{true, {}, false};
    std::optional<HangUpFailure> refusal;
    QStringList hungUp;
    int snapshotsTaken = 0;
};
