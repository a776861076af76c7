// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogReader.h"

#include "LogItem.h"
#include "RecordLines.h"

#include <cstring>

namespace {

void setDay(double& field, QByteArrayView content, LogReader::Record& record) {
    if (auto value = LogItem::dayNumber(content))
        field = *value;
    else
        record.complete = false;
}

void setNumber(double& field, QByteArrayView content, LogReader::Record& record) {
    if (auto value = LogItem::number(content))
        field = *value;
    else
        record.complete = false;
}

// linktally writes the first four lines of every record alike: the quoted
// marker, then the date and the two times between "#" signs, each line
// ended by CR LF. A record that starts with those bytes, and no other line
// end among them, has its date and times at fixed places.
struct StandardHead {
    static constexpr qsizetype kLength = 51;
    static constexpr qsizetype kDate = 14, kStarted = 28, kFinished = 40;
    static constexpr quint64 kMask = (quint64(1) << kLength) - 1;
    static constexpr quint64 kLineEnds =
        quint64(1) << 12 | quint64(1) << 26 | quint64(1) << 38 | quint64(1) << 50;

    // newlines: the LFs among the first RecordLines::kChunk bytes at p.
    static bool at(const char* p, quint64 newlines) {
        return (newlines & kMask) == kLineEnds && std::memcmp(p, "\"LINKTALLY\"\r\n#", 14) == 0 &&
               std::memcmp(p + 24, "#\r\n#", 4) == 0 && std::memcmp(p + 36, "#\r\n#", 4) == 0 &&
               std::memcmp(p + 48, "#\r", 2) == 0;
    }
};

} // namespace

LogReader::LogReader(QIODevice& device, qint64 startOffset, qint64 endOffset)
    : m_lines(device, startOffset, endOffset)
    , m_endsAtMarker(endOffset >= 0) {}

qint64 LogReader::markerAfter(QIODevice& device, qint64 from) {
    if (!device.seek(from))
        return -1;
    LogLineReader lines(device, from);
    QByteArrayView line;
    if (!lines.take(line))
        return -1; // the rest of the line `from` falls in
    for (;;) {
        const qint64 offset = lines.offset();
        if (!lines.take(line))
            return -1;
        if (LogItem::isMarker(line))
            return offset;
    }
}

// Takes lines up to a marker. markerOffset holds the next line's offset on
// the way in, the marker's on the way out.
bool LogReader::findMarker(qint64& markerOffset) {
    QByteArrayView line;
    for (;;) {
        if (!m_lines.take(line))
            return false;
        if (LogItem::isMarker(line))
            return true;
        markerOffset = m_lines.offset();
    }
}

bool LogReader::atEnd() {
    QByteArrayView line;
    return !m_lines.peek(line);
}

// The next item of the record being read; false at the end of the file or
// at the next record's marker, which is left for the next record.
bool LogReader::takeField(QByteArrayView& content) {
    QByteArrayView line;
    if (!m_lines.peek(line) || LogItem::isMarker(line))
        return false;
    m_lines.skip();
    content = LogItem::content(line);
    return true;
}

void LogReader::cutShort(Record& record) {
    record.complete = false;
    record.cutShortByEnd = atEnd();
}

void LogReader::setDate(LogEntry& e, QByteArrayView item, Record& record) {
    const bool sameAsBefore = item.size() == kDateItemLength && m_lastDate &&
                              std::memcmp(item.data(), m_lastDateItem, kDateItemLength) == 0;
    const std::optional<double> date = sameAsBefore ? m_lastDate : LogItem::dayNumber(item);
    if (date && item.size() == kDateItemLength && !sameAsBefore) {
        std::memcpy(m_lastDateItem, item.data(), kDateItemLength);
        m_lastDate = date;
    }
    e.hasDate = date.has_value();
    if (date)
        e.dateStarted = *date;
    else
        record.complete = false;
}

// Turns the items read into the entry; false when the record ends before
// its last item.
bool LogReader::fillEntry(LogEntry& e, Record& record, const Items& items) {
    const int n = items.count;
    e.hasDate = false;
    if (n < 1)
        return false;
    setDate(e, items.item[0], record);
    if (n < 2)
        return false;
    setDay(e.timeStarted, items.item[1], record);
    if (n < 3)
        return false;
    setDay(e.timeFinished, items.item[2], record);
    if (n < 4)
        return false;
    setNumber(e.duration, items.item[3], record);
    if (n < 5)
        return false;
    setNumber(e.cost, items.item[4], record);
    if (n < 6)
        return false;
    e.profile = m_profiles.text(items.item[5]);
    if (n < 7)
        return false;
    e.connectionName = m_connections.text(items.item[6]);
    if (n < 8)
        return false;
    if (!items.flag) {
        e.comments = m_comments.text(items.item[7]);
        return true;
    }
    if (items.flagIsComment) {
        e.comments = *items.flag ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    e.failed = *items.flag;
    if (n < 9)
        return false;
    e.comments = m_comments.text(items.item[8]);
    return true;
}

// The item after the connection name is the failed flag of a ten-line
// record, or the comment of an older nine-line record. A lone "0" or "1"
// counts as the flag only when the item after it is not a marker.
void LogReader::readItemByItem(Items& items, HeldItems& held) {
    auto takeItem = [&] {
        QByteArrayView content;
        if (!takeField(content))
            return false;
        held[items.count] = content.toByteArray();
        items.item[items.count] = held[items.count];
        ++items.count;
        return true;
    };
    while (items.count < 8 && takeItem()) {
    }
    if (items.count < 8 || !(items.flag = LogItem::flag(items.item[7])))
        return;
    QByteArrayView line;
    items.flagIsComment = m_lines.peek(line) ? LogItem::isMarker(line) : m_endsAtMarker;
    if (!items.flagIsComment)
        takeItem();
}

// The common case, read in one sweep: a marker and nine or ten items, all
// ending among the bytes read, none of them a marker. False, with nothing
// consumed, for anything else.
bool LogReader::takeWholeRecord(Items& items) {
    if (takeStandardRecord(items))
        return true;
    items.clear(); // what the quicker way cut before it gave up
    RecordLines lines(m_lines.unread());
    if (lines.count() < RecordLines::kMaxLines) {
        m_lines.readMore(); // moves the bytes read, even when there are no more
        lines = RecordLines(m_lines.unread());
    }
    if (lines.count() < 9 || !LogItem::isMarker(lines.line(0)))
        return false;
    for (int i = 1; i < 9; ++i) {
        const QByteArrayView line = lines.line(i);
        if (LogItem::isMarker(line))
            return false;
        items.item[i - 1] = LogItem::content(line);
    }
    items.count = 8;
    int last = 8;
    if ((items.flag = LogItem::flag(items.item[7]))) {
        if (lines.count() < 10 || LogItem::isMarker(lines.line(9)))
            return false;
        items.item[items.count++] = LogItem::content(lines.line(9));
        last = 9;
    }
    m_lines.consume(lines.lengthThrough(last));
    return true;
}

// A record that starts with linktally's own head: the date and times are
// taken from their places, and the items after them cut out as their line
// ends turn up, without a list of lines. False, with nothing consumed but
// items partly cut, for anything else and for a record that does not end
// among the bytes read.
bool LogReader::takeStandardRecord(Items& items) {
    const QByteArrayView bytes = m_lines.unread();
    if (bytes.size() < RecordLines::kChunk)
        return false;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    quint64 newlines = RecordLines::newlinesAt(begin, end);
    if (!StandardHead::at(begin, newlines))
        return false;
    items.item[0] = QByteArrayView(begin + StandardHead::kDate, 10);
    items.item[1] = QByteArrayView(begin + StandardHead::kStarted, 8);
    items.item[2] = QByteArrayView(begin + StandardHead::kFinished, 8);
    items.count = 3;
    newlines &= ~StandardHead::kMask;
    const char* chunk = begin;
    const char* lineStart = begin + StandardHead::kLength;
    for (;;) {
        while (newlines == 0) {
            chunk += RecordLines::kChunk;
            if (chunk >= end)
                return false;
            newlines = RecordLines::newlinesAt(chunk, end);
        }
        const char* const lineEnd = chunk + qCountTrailingZeroBits(newlines);
        newlines &= newlines - 1;
        const char* const last = lineEnd > lineStart && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const QByteArrayView line(lineStart, last - lineStart);
        lineStart = lineEnd + 1;
        if (LogItem::isMarker(line))
            return false;
        items.item[items.count++] = LogItem::content(line);
        // After the connection comes the failed flag and the comment, or
        // the comment of a nine-line record.
        if (items.count == 9 || (items.count == 8 && !(items.flag = LogItem::flag(items.item[7]))))
            break;
    }
    m_lines.consume(lineStart - begin);
    return true;
}

bool LogReader::next(LogEntry& entry, Record& record) {
    record = Record();
    // Before anything is read: a byte-order mark is part of the first line.
    const qint64 lineOffset = m_lines.offset();
    m_items.clear();
    if (!takeWholeRecord(m_items))
        return readLineByLine(entry, record, lineOffset);
    record.offset = lineOffset;
    fillEntry(entry, record, m_items);
    record.length = m_lines.offset() - record.offset;
    return true;
}

// Anything but the common case: text before a marker, a record cut short,
// lines longer than the bytes read at once.
bool LogReader::readLineByLine(LogEntry& entry, Record& record, qint64 lineOffset) {
    qint64 markerOffset = lineOffset;
    QByteArrayView line;
    // A marker on the last line, or right before another marker, starts no record.
    for (;;) {
        if (!findMarker(markerOffset) || !m_lines.peek(line))
            return false;
        if (!LogItem::isMarker(line))
            break;
        markerOffset = m_lines.offset();
    }
    record.offset = markerOffset;
    Items items;
    HeldItems held;
    readItemByItem(items, held);
    if (!fillEntry(entry, record, items))
        cutShort(record);
    record.length = m_lines.offset() - record.offset;
    return true;
}
