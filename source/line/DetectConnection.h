#pragma once

#include "LineSource.h"

#include <optional>

// The metering tick's questions about the dial-up line. All answers of one
// tick come from one snapshot of the line, taken on the first question after
// beginTick(), so a tick reads the line once.
class DetectConnection {
public:
    explicit DetectConnection(LineSource& source) : m_source(source) {}

    // Starts a new query round: the next question takes a fresh snapshot.
    void beginTick() { m_snapshot.reset(); }

    bool IsConnected();
    bool HasOneRasConnection();
    bool IsDialling();
    // By detection mode: 1 and 3 time while dialling or connected, 2 and any
    // other value only while connected.
    bool ShouldTime(int connectionDetectMode);
    QString GetConnectionName();

    // A full connection was seen since the list last held something other
    // than exactly one connection (kept up to date by the metering tick).
    bool ConnectedSeen = false;

    LineSource& source() { return m_source; }

private:
    const LineSnapshot& snapshot();

    LineSource& m_source;
    std::optional<LineSnapshot> m_snapshot;
};

// Hangs up every listed connection, in list order. Results are not examined.
void HangUp(LineSource& source);
