// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QtAlgorithms>
#include <QtEndian>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Reads a device line by line in large blocks, without copying lines. A
// line ends with LF or CR LF; the last line may have no line end. The view
// of a line stays valid until the next call of peek(), take() or skip().
// The device is read from its current position, which is startOffset bytes
// into the file, up to endOffset (-1: its end). A UTF-8 byte-order mark at
// the very start of the file is skipped.
class LogLineReader {
public:
    explicit LogLineReader(QIODevice& device, qint64 startOffset = 0, qint64 endOffset = -1);

    // The next line without consuming it; false at the end of the device.
    bool peek(QByteArrayView& line) {
        if (m_lineEnd < 0 && !lineInBuffer() && !readLine())
            return false;
        line = m_line;
        return true;
    }
    // The next line, consumed.
    bool take(QByteArrayView& line) {
        if (!peek(line))
            return false;
        skip();
        return true;
    }
    // Consumes the line the last peek() returned.
    void skip() {
        m_begin = m_lineEnd;
        m_lineEnd = -1;
    }
    // Byte offset (from the start of the device) of the next line.
    qint64 offset() const { return m_bufferOffset + m_begin; }

    // For a reader that takes several lines at once: the bytes read and not
    // consumed yet, from the next line on (valid until the next call).
    QByteArrayView unread() const { return QByteArrayView(m_data + m_begin, m_end - m_begin); }
    // Reads another block after the unread bytes; false at the end of the device.
    bool readMore() {
        m_lineEnd = -1;
        return fill();
    }
    // Consumes the first count bytes of unread(), which end with a line end.
    void consume(qsizetype count) {
        m_begin += count;
        m_lineEnd = -1;
    }

private:
    // The common case, kept inline: the next line ends within the bytes read.
    bool lineInBuffer() {
        const char* newline = findNewline(m_data + m_begin, m_data + m_end);
        if (!newline)
            return false;
        setLine(newline - m_data);
        return true;
    }
    // Log lines are short: sixteen (or eight) bytes at a time beats a call
    // of memchr.
    static const char* findNewline(const char* p, const char* end) {
#ifdef __SSE2__
        const __m128i newlines = _mm_set1_epi8('\n');
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned flagged = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newlines)));
            if (flagged)
                return p + qCountTrailingZeroBits(flagged);
        }
#endif
        constexpr quint64 kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull;
        for (; end - p >= 8; p += 8) {
            // Read with the first byte lowest, so the lowest flagged byte is
            // the first newline (a flag spills only into higher bytes).
            const quint64 x = qFromLittleEndian<quint64>(p) ^ (kOnes * '\n');
            const quint64 flagged = (x - kOnes) & ~x & kHighBits;
            if (flagged)
                return p + qCountTrailingZeroBits(flagged) / 8;
        }
        return static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    }
    void setLine(qsizetype lf) {
        const qsizetype end = (lf > m_begin && m_data[lf - 1] == '\r') ? lf - 1 : lf;
        m_line = QByteArrayView(m_data + m_begin, end - m_begin);
        m_lineEnd = lf + 1;
    }
    bool readLine();
    bool fill();
    void skipByteOrderMark();

    QIODevice& m_device;
    QByteArray m_buffer;
    const char* m_data = nullptr; // m_buffer's bytes
    qsizetype m_begin = 0;        // first unconsumed byte
    qsizetype m_end = 0;          // end of the bytes read
    qsizetype m_lineEnd = -1;     // end of the peeked line including its line end, -1 when none
    QByteArrayView m_line;
    qint64 m_bufferOffset = 0; // of the buffer's first byte in the file
    qint64 m_unread = -1;      // bytes left before endOffset; -1 without an end
    bool m_atEnd = false;
    bool m_checkedStart = false; // for a byte-order mark
};
