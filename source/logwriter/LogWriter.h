#pragma once

#include "LogEntry.h"

#include <QString>

// Appends records to log.dat. Each record goes to the file whole (all ten
// lines in one write, holding the log's lock), so a failure or a crash never
// leaves half a record that would swallow the next one: a write that fails
// part-way is cut back off the file. The file is opened and closed for each
// record, so one failure does not affect later appends.
class LogWriter {
public:
    // log.dat in the data folder.
    LogWriter();
    // Any other file (its folder must exist).
    explicit LogWriter(const QString& logPath)
        : m_path(logPath) {}

    QString path() const { return m_path; }

    // Appends the record with its comment; false when it could not be
    // written (the file is then as it was before).
    bool append(const LogEntry& entry);

private:
    QString m_path;
    bool m_inDataFolder = false; // creates the data folder when it is missing
};
