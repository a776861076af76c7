// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EntryTexts.h"
#include "ExportText.h"
#include "ExportTextChunks.h"
#include "Utf8Texts.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <utility>

class LogView;
struct LogEntry;

// The lines of an export as UTF-8 bytes, appended to a block entry by entry.
// It keeps the texts it made (days, names) for the lines after, so each
// thread making lines has one of its own. What is the same on every line
// (the currency symbol, the decimal point, the delimiter) is encoded once.
class ExportTextLines {
public:
    // nameWidths: the longest profile and connection names shown, which the
    // human layout pads the names to.
    ExportTextLines(const LogView& view, const ExportText::Options& options,
                    std::pair<int, int> nameWidths);

    // Appends the lines of the shown entries [from, to), in the list's order.
    void append(qsizetype from, qsizetype to, ExportTextChunks::Block& block);
    // Appends the text as UTF-8.
    static void appendText(const QString& text, ExportTextChunks::Block& block);

private:
    void appendHumanLine(const LogEntry& e);
    void appendMachineLine(const LogEntry& e);

    // Makes room for `bytes` more in the block, growing it.
    void need(qsizetype bytes) {
        if (m_end - m_at < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes);
    // Room for the longest line the entry can make, asked once per line: the
    // writers below then write without looking.
    void needLine(const LogEntry& e, qsizetype dateBytes);
    template <size_t N> void put(const char (&text)[N]) {
        std::memcpy(m_at, text, N - 1); // a copy of known size, made inline
        m_at += N - 1;
    }
    void put(QByteArrayView bytes) { m_at = Utf8Texts::copyBytes(m_at, bytes); }
    void putDelimiter() {
        std::memcpy(m_at, m_delimiter, sizeof m_delimiter); // the second byte may be scratch
        m_at += m_delimiterSize;
    }
    void putTime(double dayNumber);
    // Spaces in front of a text `units` UTF-16 units long up to `width`, as padLeft pads.
    void putPadding(qsizetype units, int width);
    void putShared(const QString& text) { m_at = m_names.writeShared(m_at, text); }

    const ExportText::Options m_options;
    const QByteArray m_symbol;
    const qsizetype m_symbolUnits;
    const QByteArray m_decimalPoint;
    const qsizetype m_decimalPointUnits;
    char m_delimiter[2] = {};
    qsizetype m_delimiterSize = 0;
    const std::pair<int, int> m_widths;
    const LogView& m_view;
    EntryTexts m_texts;
    Utf8Texts m_names;
    QByteArray* m_block = nullptr;
    char* m_at = nullptr;     // the end of what the block holds
    char* m_end = nullptr;    // the end of the block's bytes
    qsizetype m_lineRoom = 0; // asked for the present line
};
