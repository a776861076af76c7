// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoadedEntries.h"
#include "LogEntry.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class LoadTally;

// The viewer's copy of log.dat. It is read on first use; entries are
// numbered 1..entryCount in file order. A per-entry query with an
// index outside that range throws std::out_of_range.
class LinktallyLog {
public:
    // The outcome of saveEntries: empty when saved, else the message to show.
    using SaveError = std::optional<QString>;
    // Told after each block a save writes. bytesTotal is an estimate (never
    // below 1 or bytesWritten) until the last call, which has bytesWritten ==
    // bytesTotal. A save that writes no byte does not call it.
    using SaveProgress = std::function<void(qint64 bytesWritten, qint64 bytesTotal)>;

    // Told while the log loads: the bytes of log.dat read so far and its
    // size, every few megabytes and at the end (bytesRead == bytesTotal).
    // Called on the thread that asked for the load; a log that can't be
    // read is not told of.
    using LoadProgress = std::function<void(qint64 bytesRead, qint64 bytesTotal)>;

    explicit LinktallyLog(QString logPath = defaultLogPath());
    static QString defaultLogPath();
    QString logPath() const { return m_path; }

    // Removes one entry; later entries move down by one. An index outside
    // 1..count changes nothing.
    void deleteEntry(qsizetype index);
    // Removes several entries in one pass (indexes as they are before the
    // call, in any order); indexes outside 1..count are ignored.
    void deleteEntries(const QList<qsizetype>& indexes);

    QString comments(qsizetype index) const;
    void setComments(qsizetype index, const QString& comments);
    QString connectionName(qsizetype index) const;
    QString profile(qsizetype index) const;
    qsizetype entryCount() const;
    double cost(qsizetype index) const;
    double duration(qsizetype index) const;
    double timeFinished(qsizetype index) const;
    double timeStarted(qsizetype index) const;
    double dateStarted(qsizetype index) const;
    bool failed(qsizetype index) const;
    double totalCost() const;
    double totalTime() const;
    // The whole entry, for code that walks the log.
    const LogEntry& entry(qsizetype index) const;

    // Reads log.dat now, unless it was read already.
    void load(const LoadProgress& progress) const;

    // Why log.dat could not be read at all although it is there (it is a
    // FIFO or a device, not a file); nothing otherwise. Loads first.
    std::optional<QString> loadProblem() const;

    // Rewrites log.dat with the entries held, keeping whatever linktally
    // appended since the load after them. Holds the log lock meanwhile and
    // replaces the file in one step, so a failure leaves the old file.
    // progress, when given, is called on the calling thread.
    SaveError saveEntries(const SaveProgress& progress = {});

private:
    using Slot = LoadedEntries::Slot;

    // The records of one part of the file, [from, to) (to = -1: the end).
    struct Part {
        LoadedEntries::Part entries;
        double cost = 0;
        double time = 0;
        qint64 end = 0;        // where reading stopped
        qint64 rawOffset = -1; // a last record cut short by the end of the file
        qint64 rawLength = 0;
    };

    void ensureLoaded() const;
    void loadEntries(const LoadProgress& progress) const;
    static Part loadPart(const QString& path, qint64 from, qint64 to, LoadTally& tally);
    void takeParts(Part&& first, Part&& second) const;
    const Slot& slot(qsizetype index) const;
    Slot& slot(qsizetype index);
    void forgetRawEntry();
    void recomputeTotals() const;
    SaveError checkSameFile() const;
    QByteArray keptBytes() const;
    bool writeEntries(QIODevice& out, const QByteArray& kept, const SaveProgress& progress,
                      qint64& written) const;

    QString m_path;
    mutable LoadedEntries m_entries;
    mutable bool m_loaded = false;
    mutable double m_totalCost = 0;
    mutable double m_totalTime = 0;
    // Bytes of log.dat from m_keepFrom on are not held as entries (they were
    // appended after the load) and are kept as they are by a save. When the
    // file ended inside a record (linktally still waiting for its comment),
    // that record is entry m_rawEntry and its bytes, m_rawEntryLength long,
    // start the kept part, so linktally's comment line still completes it.
    mutable qint64 m_keepFrom = 0;
    mutable qsizetype m_rawEntry = 0;
    mutable qint64 m_rawEntryLength = 0;
    // The identity of the file loaded (device and inode), to notice that it
    // was replaced by someone else before a save.
    mutable std::optional<std::pair<quint64, quint64>> m_fileIdentity;
    mutable std::optional<QString> m_loadProblem;
};
