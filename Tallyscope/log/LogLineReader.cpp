/*
 * Serves lines out of one reusable buffer. peek and take call findLine, which scans the unconsumed
 * bytes for LF. When none is found, fill moves the leftover bytes to the front and appends the
 * next block. m_unread keeps reads from passing the end offset.
 */
#include "LogLineReader.h"

#include <algorithm>
#include <cstring>

namespace {
// Small enough that a block read stays in the cache while it is parsed.
constexpr qsizetype kBlockSize = 128 << 10;
}

LogLineReader::LogLineReader(QIODevice& device, qint64 startOffset, qint64 endOffset)
    : m_device(device), m_buffer(kBlockSize, Qt::Uninitialized), m_offset(startOffset),
      m_unread(endOffset < 0 ? -1 : endOffset - startOffset) {}

bool LogLineReader::findLine() {
    qsizetype searchFrom = m_begin;
    for (;;) {
        const char* data = m_buffer.constData();
        const void* newline = std::memchr(data + searchFrom, '\n', size_t(m_end - searchFrom));
        if (newline) {
            const qsizetype lf = static_cast<const char*>(newline) - data;
            // A CR is dropped only when it lies inside the line, so an empty line made of a lone
            // LF stays empty.
            const qsizetype length = (lf > m_begin && data[lf - 1] == '\r') ? lf - 1 - m_begin : lf - m_begin;
            m_line = QByteArrayView(data + m_begin, length);
            m_lineEnd = lf + 1;
            return true;
        }
        // The searched length is kept relative to the unconsumed bytes because fill moves them to
        // the front. The next search then resumes there instead of rescanning.
        searchFrom = m_end - m_begin;
        if (!fill()) {
            if (m_begin == m_end) return false;
            m_line = QByteArrayView(m_buffer.constData() + m_begin, m_end - m_begin);
            m_lineEnd = m_end;
            return true;
        }
        searchFrom += m_begin;
    }
}

// Moves the unconsumed bytes to the front and reads the next block; false
// when nothing more could be read.
bool LogLineReader::fill() {
    if (m_atEnd) return false;
    const qsizetype pending = m_end - m_begin;
    if (m_begin > 0 && pending > 0) std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(pending));
    m_begin = 0;
    m_end = pending;
    // Doubling whenever less than half a block is free lets a line longer than the buffer still
    // fit.
    if (m_buffer.size() - m_end < kBlockSize / 2) m_buffer.resize(m_buffer.size() * 2);
    qint64 room = m_buffer.size() - m_end;
    if (m_unread >= 0) room = std::min(room, m_unread);
    const qint64 got = room > 0 ? m_device.read(m_buffer.data() + m_end, room) : 0;
    if (got <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += got;
    if (m_unread >= 0) m_unread -= got;
    return true;
}
