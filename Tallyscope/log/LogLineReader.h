#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

// Reads a device line by line in large blocks, without copying lines. A
// line ends with LF or CR LF; the last line may have no line end. The view
// of a line stays valid until the next call of peek() or take(). The
// device is read from its current position, which is startOffset bytes into
// the file, up to endOffset (-1: its end).
class LogLineReader {
public:
    explicit LogLineReader(QIODevice& device, qint64 startOffset = 0, qint64 endOffset = -1);

    // The next line without consuming it; false at the end of the device.
    bool peek(QByteArrayView& line) {
        if (m_lineEnd < 0 && !findLine()) return false;
        line = m_line;
        return true;
    }
    // The next line, consumed.
    bool take(QByteArrayView& line) {
        if (!peek(line)) return false;
        m_offset += m_lineEnd - m_begin;
        m_begin = m_lineEnd;
        m_lineEnd = -1;
        return true;
    }
    // Byte offset (from the start of the device) of the next line.
    qint64 offset() const { return m_offset; }

private:
    bool findLine();
    bool fill();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // first unconsumed byte
    qsizetype m_end = 0;   // end of the bytes read
    qsizetype m_lineEnd = -1; // end of the peeked line including its line end, -1 when none
    QByteArrayView m_line;
    qint64 m_offset = 0;
    qint64 m_unread = -1; // bytes left before endOffset; -1 without an end
    bool m_atEnd = false;
};
