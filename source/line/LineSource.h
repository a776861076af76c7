#pragma once

#include <QList>
#include <QString>

// One dial-up connection as the line reports it: listed while it is being
// dialled and while it is established.
struct LineConnection {
    QString handle;    // what hangUp needs: a pid, a D-Bus object path ...
    QString entryName; // the dial-up entry's name
};

// What the line looks like at one moment.
struct LineSnapshot {
    bool listReadable = false;          // false: the connection list couldn't be read
    QList<LineConnection> connections;  // in list order
    bool connected = false;             // some connection is fully established
};

// Where the program learns about the dial-up line, and how it hangs up.
// Implementations never report failures: whatever can't be read reads as
// "not connected".
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual LineSnapshot snapshot() = 0;
    // Asks the line to drop one listed connection; the outcome is seen only
    // through later snapshots.
    virtual void hangUp(const LineConnection& connection) = 0;
};
