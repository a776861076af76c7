// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"
#include "LogLineReader.h"
#include "NameCache.h"
#include "TextArena.h"

#include <QIODevice>

#include <array>
#include <optional>

// Reads the records of log.dat one after the other. Text before a marker
// is skipped; a marker always starts a new record, so a damaged or short
// record never swallows the one after it.
class LogReader {
public:
    struct Record {
        // False for a record cut short (by the end of the file or by the
        // next marker) or holding a field that can't be read: it is kept
        // but its cost and duration don't count in the totals.
        bool complete = true;
        bool cutShortByEnd = false;
        qint64 offset = 0; // of its marker line
        qint64 length = 0; // bytes up to the end of its last line
    };

    // Reads from the device's position, startOffset bytes into the file, up
    // to endOffset (-1: the end of the file). An endOffset is where a marker
    // line starts (see markerAfter), and the part is read as if followed by it.
    explicit LogReader(QIODevice& device, qint64 startOffset = 0, qint64 endOffset = -1);

    // The offset of the first marker line that starts after `from`, so that
    // a file can be read in parts that each begin with a record; -1 when
    // there is none. Moves the device's position.
    static qint64 markerAfter(QIODevice& device, qint64 from);

    // Reads the next record into entry (which must be empty); false when no
    // further marker is followed by a record.
    bool next(LogEntry& entry, Record& record);
    qint64 offset() const { return m_lines.offset(); }

private:
    // The items of one record after its marker, as far as they were read.
    struct Items {
        static constexpr int kMost = 9;
        QByteArrayView item[kMost];
        int count = 0;
        // A lone "0" or "1" in the eighth item is the record's failed
        // flag, unless it is the comment of a nine-line record.
        std::optional<bool> flag;
        bool flagIsComment = false;

        // Only the first `count` items are ever looked at, so the views
        // need no clearing.
        void clear() {
            count = 0;
            flag.reset();
            flagIsComment = false;
        }
    };

    // Read line by line, the items are copied: reading on may move the lines read.
    using HeldItems = std::array<QByteArray, Items::kMost>;

    bool takeWholeRecord(Items& items);
    bool takeStandardRecord(Items& items);
    bool readLineByLine(LogEntry& entry, Record& record, qint64 lineOffset);
    void readItemByItem(Items& items, HeldItems& held);
    bool findMarker(qint64& markerOffset);
    bool takeField(QByteArrayView& content);
    bool atEnd();
    bool fillEntry(LogEntry& entry, Record& record, const Items& items);
    void cutShort(Record& record);
    void setDate(LogEntry& entry, QByteArrayView item, Record& record);

    LogLineReader m_lines;
    NameCache m_profiles;
    NameCache m_connections;
    TextArena m_comments;
    Items m_items; // of the record being read
    bool m_endsAtMarker = false;
    // The date item of the record before and its day number: records of
    // one day follow each other.
    static constexpr qsizetype kDateItemLength = 10; // yyyy-mm-dd
    char m_lastDateItem[kDateItemLength] = {};
    std::optional<double> m_lastDate;
};
