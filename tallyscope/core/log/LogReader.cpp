// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogReader.h"

#include "LogItem.h"
#include "LogText.h"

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

void LogReader::readFields(LogEntry& e, Record& record) {
    QByteArrayView c;
    e.hasDate = false;
    if (!takeField(c))
        return cutShort(record);
    setDay(e.dateStarted, c, record);
    e.hasDate = record.complete;
    if (!takeField(c))
        return cutShort(record);
    setDay(e.timeStarted, c, record);
    if (!takeField(c))
        return cutShort(record);
    setDay(e.timeFinished, c, record);
    if (!takeField(c))
        return cutShort(record);
    setNumber(e.duration, c, record);
    if (!takeField(c))
        return cutShort(record);
    setNumber(e.cost, c, record);
    if (!takeField(c))
        return cutShort(record);
    e.profile = m_profiles.text(c);
    if (!takeField(c))
        return cutShort(record);
    e.connectionName = m_connections.text(c);
    readFlagAndComment(e, record);
}

// The item after the connection name is the failed flag of a ten-line
// record, or the comment of an older nine-line record. A lone "0" or "1"
// counts as the flag only when the item after it is not a marker.
void LogReader::readFlagAndComment(LogEntry& entry, Record& record) {
    QByteArrayView content;
    if (!takeField(content))
        return cutShort(record);
    const std::optional<bool> flag = LogItem::flag(content);
    if (!flag) {
        entry.comments = LogText::decode(content);
        return;
    }
    const bool failed = *flag;
    QByteArrayView line;
    if (m_lines.peek(line) ? LogItem::isMarker(line) : m_endsAtMarker) {
        entry.comments = failed ? QStringLiteral("1") : QStringLiteral("0");
        return;
    }
    entry.failed = failed;
    if (!takeField(content))
        return cutShort(record);
    entry.comments = LogText::decode(content);
}

bool LogReader::next(LogEntry& entry, Record& record) {
    record = Record();
    qint64 markerOffset = 0;
    QByteArrayView line;
    // A marker on the last line, or right before another marker, starts no record.
    do {
        if (!findMarker(markerOffset) || !m_lines.peek(line))
            return false;
    } while (LogItem::isMarker(line));
    record.offset = markerOffset;
    readFields(entry, record);
    record.length = m_lines.offset() - record.offset;
    return true;
}
