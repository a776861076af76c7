// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DetectionMode.h"
#include "LineSource.h"

#include <optional>

// The metering tick's questions about the dial-up line. All answers of one
// tick come from one snapshot of the line, taken on the first question after
// beginTick(), so a tick reads the line once.
//
// A snapshot that could not be read (readFailed) is no sign that the line
// changed: for up to kHeldSnapshots of them in a row the answers stay those
// of the last snapshot that could be read, so a /proc race or a slow D-Bus
// answer doesn't end a connection and start another. A longer run is taken
// as it reads: whatever can't be read is not connected.
class DetectConnection {
public:
    static constexpr int kHeldSnapshots = 4; // two seconds of the 500 ms tick

    explicit DetectConnection(LineSource& source)
        : m_source(source) {}

    // Starts a new query round: the next question takes a fresh snapshot.
    void beginTick() { m_snapshot.reset(); }

    // A connection is established.
    bool isConnected();
    // The list of connections holds exactly one.
    bool hasOneConnection();
    // One connection is listed, not (yet) established, and none was seen
    // established since the list last held anything else.
    bool isDialling();
    // The line is to be timed now: FromDialling and Compatibility time while
    // dialling or connected, OnceConnected and any other value only while
    // connected.
    bool shouldTime(DetectionMode mode);
    // The entry name of the first listed connection; empty when none is.
    QString connectionName();

    // A full connection was seen since the list last held something other
    // than exactly one connection (kept up to date by the metering tick).
    bool connectedSeen = false;

    LineSource& source() { return m_source; }

private:
    const LineSnapshot& snapshot();
    LineSnapshot readLine();

    LineSource& m_source;
    std::optional<LineSnapshot> m_snapshot;
    std::optional<LineSnapshot> m_lastRead; // the last snapshot read whole
    int m_failedInARow = 0;
};

// Hangs up every listed connection, in list order. Returns, for the person
// at the screen, which connections could not be hung up, why, and what to
// do instead; empty when every hang-up was asked for (or none was listed).
QString hangUp(LineSource& source);
