// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogReader.h"

#include "LogItem.h"
#include "LogText.h"
#include "RecordLines.h"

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

bool LogReader::findMarker(qint64& markerOffset) {
    QByteArrayView line;
    for (;;) {
        markerOffset = m_lines.offset();
        if (!m_lines.take(line))
            return false;
        if (LogItem::isMarker(line))
            return true;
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

// Turns the items read into the entry; false when the record ends before
// its last item.
bool LogReader::fillEntry(LogEntry& e, Record& record, const Items& items) {
    const int n = items.count;
    e.hasDate = false;
    if (n < 1)
        return false;
    setDay(e.dateStarted, items.item[0], record);
    e.hasDate = record.complete;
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
        e.comments = LogText::decode(items.item[7]);
        return true;
    }
    if (items.flagIsComment) {
        e.comments = *items.flag ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    e.failed = *items.flag;
    if (n < 9)
        return false;
    e.comments = LogText::decode(items.item[8]);
    return true;
}

// The item after the connection name is the failed flag of a ten-line
// record, or the comment of an older nine-line record. A lone "0" or "1"
// counts as the flag only when the item after it is not a marker.
void LogReader::readItemByItem(Items& items) {
    QByteArrayView c;
    while (items.count < 8 && takeField(c))
        items.item[items.count++] = c;
    if (items.count < 8 || !(items.flag = LogItem::flag(items.item[7])))
        return;
    QByteArrayView line;
    items.flagIsComment = m_lines.peek(line) ? LogItem::isMarker(line) : m_endsAtMarker;
    if (!items.flagIsComment && takeField(c))
        items.item[items.count++] = c;
}

// The common case, read in one sweep: a marker and nine or ten items, all
// ending among the bytes read, none of them a marker. False, with nothing
// consumed, for anything else.
bool LogReader::takeWholeRecord(Items& items, qint64& markerOffset) {
    RecordLines lines(m_lines.unread());
    if (lines.count() < RecordLines::kMaxLines && m_lines.readMore())
        lines = RecordLines(m_lines.unread());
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
    markerOffset = m_lines.offset();
    m_lines.consume(lines.lengthThrough(last));
    return true;
}

bool LogReader::next(LogEntry& entry, Record& record) {
    record = Record();
    Items items;
    qint64 markerOffset = 0;
    if (takeWholeRecord(items, markerOffset)) {
        record.offset = markerOffset;
        fillEntry(entry, record, items);
        record.length = m_lines.offset() - markerOffset;
        return true;
    }
    items = Items(); // what the sweep got before it gave up
    QByteArrayView line;
    // A marker on the last line, or right before another marker, starts no record.
    do {
        if (!findMarker(markerOffset) || !m_lines.peek(line))
            return false;
    } while (LogItem::isMarker(line));
    record.offset = markerOffset;
    readItemByItem(items);
    if (!fillEntry(entry, record, items))
        cutShort(record);
    record.length = m_lines.offset() - record.offset;
    return true;
}
