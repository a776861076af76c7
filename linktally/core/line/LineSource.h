// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// One dial-up connection as the line reports it: listed while it is being
// dialled and while it is established.
struct LineConnection {
    QString handle;    // what hangUp needs: a pid, a D-Bus object path ...
    QString entryName; // the dial-up entry's name
};

// What the line looks like at one moment.
struct LineSnapshot {
    bool listReadable = false;         // false: the connection list couldn't be read
    QList<LineConnection> connections; // in list order
    bool connected = false;            // some connection is fully established
    // Some read failed or came too late (a /proc file, the interface list, a
    // D-Bus answer): the fields above hold only what could be read, which is
    // no evidence that a connection has ended.
    bool readFailed = false;
};

// Why the line could not drop a connection, in words for the person at the
// screen.
struct HangUpFailure {
    QString reason; // "its pppd (process 4711) belongs to root, ..."
    QString remedy; // what the person can do instead: "Hang it up with ..."
};

// Where the program learns about the dial-up line, and how it hangs up.
// Snapshots never fail: whatever can't be read reads as "not connected",
// with readFailed set.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual LineSnapshot snapshot() = 0;
    // Asks the line to drop one listed connection. Nothing when the request
    // was made (the outcome is seen through later snapshots), else why it
    // could not be made.
    virtual std::optional<HangUpFailure> hangUp(const LineConnection& connection) = 0;
};
