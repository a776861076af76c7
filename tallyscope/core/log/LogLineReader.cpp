// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogLineReader.h"

#include <algorithm>

namespace {
// Small enough that a block read stays in the cache while it is parsed.
constexpr qsizetype kBlockSize = 128 << 10;
} // namespace

LogLineReader::LogLineReader(QIODevice& device, qint64 startOffset, qint64 endOffset)
    : m_device(device)
    , m_buffer(kBlockSize, Qt::Uninitialized)
    , m_data(m_buffer.constData())
    , m_bufferOffset(startOffset)
    , m_unread(endOffset < 0 ? -1 : endOffset - startOffset) {}

// The next line when its end is not among the bytes read yet: reads more
// until it is, or until the end of the device ends the line.
bool LogLineReader::readLine() {
    for (;;) {
        const qsizetype searched = m_end - m_begin;
        if (!fill()) {
            if (m_begin == m_end)
                return false;
            m_line = QByteArrayView(m_data + m_begin, m_end - m_begin);
            m_lineEnd = m_end;
            return true;
        }
        const char* newline = findNewline(m_data + searched, m_data + m_end);
        if (newline) {
            setLine(newline - m_data);
            return true;
        }
    }
}

// Moves the unconsumed bytes to the front and reads the next block; false
// when nothing more could be read.
bool LogLineReader::fill() {
    if (m_atEnd)
        return false;
    const qsizetype pending = m_end - m_begin;
    if (m_begin > 0 && pending > 0)
        std::memmove(m_buffer.data(), m_data + m_begin, size_t(pending));
    m_bufferOffset += m_begin;
    m_begin = 0;
    m_end = pending;
    if (m_buffer.size() - m_end < kBlockSize / 2)
        m_buffer.resize(m_buffer.size() * 2);
    m_data = m_buffer.constData();
    qint64 room = m_buffer.size() - m_end;
    if (m_unread >= 0)
        room = std::min(room, m_unread);
    const qint64 got = room > 0 ? m_device.read(m_buffer.data() + m_end, room) : 0;
    if (got <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += got;
    if (m_unread >= 0)
        m_unread -= got;
    skipByteOrderMark();
    return true;
}

// A log saved by an editor may start with the UTF-8 byte-order mark; it is
// no part of the first line, which would then not read as a marker.
void LogLineReader::skipByteOrderMark() {
    static constexpr char kMark[] = "\xEF\xBB\xBF";
    constexpr qsizetype kLength = sizeof(kMark) - 1;
    if (m_checkedStart || m_bufferOffset != 0 || m_begin != 0)
        return;
    if (m_end < kLength && m_unread != 0)
        return; // a slow device: wait for more bytes
    m_checkedStart = true;
    if (m_end >= kLength && std::memcmp(m_data, kMark, kLength) == 0)
        m_begin = kLength;
}
