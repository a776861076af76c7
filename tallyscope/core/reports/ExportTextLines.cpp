// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTextLines.h"

#include "CsvText.h"
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LogView.h"
#include "NumberText.h"
#include "ReportText.h"

#include <QLocale>

#include <algorithm>

namespace {

using ExportText::Delimiter;
using ExportText::Layout;

// A record is built as a QString; for an undated entry the invalid QDate and both clocks give
// empty fields.
QString csvRecord(const LogEntry& e, bool comments) {
    // Times are converted only for dated entries, so an undated one gets empty Started and
    // Finished fields.
    const auto clock = [&e](double time) {
        return e.hasDate ? DayNumber::toTime(time).toString(QStringLiteral("HH:mm:ss")) : QString();
    };
    const QDate date = e.hasDate ? DayNumber::toDate(e.dateStarted) : QDate();
    QStringList fields = {CsvText::quoted(date.toString(Qt::ISODate)),
                          e.failed ? QStringLiteral("1") : QStringLiteral("0"),
                          CsvText::quoted(clock(e.timeStarted)),
                          CsvText::quoted(clock(e.timeFinished)),
                          CsvText::number(e.duration),
                          CsvText::number(e.cost),
                          CsvText::quoted(e.profile),
                          CsvText::quoted(e.connectionName)};
    if (comments)
        fields << CsvText::quoted(e.comments);
    return CsvText::record(fields);
}

// What a line needs beside its date and its texts: the words and
// delimiters between the fields, two times, the duration and the widest
// cost (a huge one has hundreds of digits).
constexpr qsizetype kLineRoomBesideTexts = 64 + 2 * EntryTexts::kPlainTimeBytes +
                                           DisplayFormats::kMaxDurationBytes +
                                           DisplayFormats::kMaxFixedBytes + 16;
// A new block's size: a chunk of typical lines fits.
constexpr qsizetype kFirstBlockSize = 512 * 1024;

} // namespace

// The currency symbol and decimal point are encoded to UTF-8 once; their UTF-16 lengths are kept
// as well, because padding counts units while writing copies bytes.
ExportTextLines::ExportTextLines(const LogView& view, const ExportText::Options& options,
                                 std::pair<int, int> nameWidths)
    : m_options(options)
    , m_symbol(NumberText::fixDecimalSeparator(view.currencySymbol()).toUtf8())
    , m_symbolUnits(view.currencySymbol().size())
    , m_decimalPoint(QLocale().decimalPoint().toUtf8())
    , m_decimalPointUnits(QLocale().decimalPoint().size())
    , m_widths(nameWidths)
    , m_view(view) {
    // A comma delimiter is two bytes and a tab one; both fit m_delimiter[2], so putDelimiter
    // always copies two bytes and advances by m_delimiterSize.
    const QByteArrayView delimiter = options.delimiter == Delimiter::Comma ? " ," : "\t";
    m_delimiterSize = delimiter.size();
    std::copy(delimiter.begin(), delimiter.end(), m_delimiter);
}

// Writing starts at block.size, keeping any bytes already there, and block.size is set from m_at
// at the end; m_block is only set during the call.
void ExportTextLines::append(qsizetype from, qsizetype to, ExportTextChunks::Block& block) {
    m_block = &block.bytes;
    m_at = block.bytes.data() + block.size;
    m_end = block.bytes.data() + block.bytes.size();
    const QList<qsizetype>& shown = m_view.shownIndexes();
    const LinktallyLog& log = m_view.log();
    // i is a position in the shown list; shown[i] is the entry's index in the log.
    for (qsizetype i = from; i < to; ++i) {
        const LogEntry& e = log.entry(shown[i]);
        switch (m_options.layout) {
        case Layout::Human:
            appendHumanLine(e);
            break;
        case Layout::Machine:
            appendMachineLine(e);
            break;
        // Room is asked for the record's worst case, every UTF-16 unit at the most bytes, before
        // writing without further checks.
        case Layout::Csv: {
            const QString record = csvRecord(e, m_options.comments);
            need(record.size() * Utf8Texts::kMaxBytesPerUnit);
            m_at = Utf8Texts::write(m_at, record);
            break;
        }
        }
    }
    block.size = m_at - block.bytes.constData();
    m_block = nullptr;
}

// The array is grown only when it is smaller than the worst case, so a reused block keeps its
// allocation.
void ExportTextLines::appendText(const QString& text, ExportTextChunks::Block& block) {
    const qsizetype most = block.size + text.size() * Utf8Texts::kMaxBytesPerUnit;
    if (block.bytes.size() < most)
        block.bytes.resize(most);
    char* const start = block.bytes.data();
    block.size = Utf8Texts::write(start + block.size, text) - start;
}

// Grows to the largest of twice the size, the bytes needed, and kFirstBlockSize: an empty block
// needing 300 bytes gets 512 KiB; a full 512 KiB block gets 1 MiB. m_at and m_end are rebuilt from
// offsets because resize may move the data.
void ExportTextLines::grow(qsizetype bytes) {
    const qsizetype used = m_at - m_block->constData();
    m_block->resize(std::max({2 * m_block->size(), used + bytes, kFirstBlockSize}));
    m_at = m_block->data() + used;
    m_end = m_block->data() + m_block->size();
}

// The room for the entry's longest line is kept in m_lineRoom so putTime can ask it again after a
// long time text; comments count only when exported.
void ExportTextLines::needLine(const LogEntry& e, qsizetype dateBytes) {
    qsizetype texts = e.profile.size() + e.connectionName.size();
    if (m_options.comments)
        texts += e.comments.size();
    m_lineRoom = kLineRoomBesideTexts + dateBytes + m_symbol.size() + m_decimalPoint.size() +
                 m_widths.first + m_widths.second + texts * Utf8Texts::kMaxBytesPerUnit;
    need(m_lineRoom);
}

// A human line: date, both times, the duration in parentheses, the cost right-aligned with its
// symbol to 7 units, then both names padded in front to the longest shown.
void ExportTextLines::appendHumanLine(const LogEntry& e) {
    const QByteArrayView date = m_texts.dateUtf8(e);
    needLine(e, date.size());
    put(date);
    put(" ");
    putTime(e.timeStarted);
    put(" to ");
    putTime(e.timeFinished);
    put("(");
    m_at = DisplayFormats::writeDuration(m_at, e.duration);
    put(") at a cost of ");
    // The amount goes to a stack buffer first because its length decides the padding written
    // before it: a 1-unit symbol and a 4-byte amount get 2 spaces.
    char amount[DisplayFormats::kMaxFixedBytes + 3];
    const qsizetype amountSize = DisplayFormats::writeAmount(amount, e.cost, 0) - amount;
    putPadding(m_symbolUnits + amountSize, 7);
    put(m_symbol);
    put(QByteArrayView(amount, amountSize));
    put(" with profile ");
    putPadding(e.profile.size(), m_widths.first);
    putShared(e.profile);
    put(" using ");
    putPadding(e.connectionName.size(), m_widths.second);
    putShared(e.connectionName);
    // Comments appear only when exported and not empty.
    if (m_options.comments && !e.comments.isEmpty()) {
        put(" (");
        m_at = Utf8Texts::write(m_at, e.comments);
        put(")");
    }
    put(ReportText::kLineEnd);
}

// Texts are written as they are: delimiters inside them are not escaped.
void ExportTextLines::appendMachineLine(const LogEntry& e) {
    // A machine line has the same fields as the human one but with delimiters and no words, and
    // the names are not padded.
    const QByteArrayView date = m_texts.dateUtf8(e);
    needLine(e, date.size());
    put(date);
    putDelimiter();
    putTime(e.timeStarted);
    putDelimiter();
    putTime(e.timeFinished);
    putDelimiter();
    m_at = DisplayFormats::writeDuration(m_at, e.duration);
    putDelimiter();
    // ReportText::formatFixed(cost, 2, 2) padded to 6.
    char* const number = m_at + 6; // written after the widest padding, then moved
    const qsizetype size =
        DisplayFormats::writeFixed(number, e.cost, 2, 2, 0, m_decimalPoint) - number;
    // Converts the number's byte length to UTF-16 units by swapping the decimal point's bytes for
    // its units: a 5-unit number gets one space, 6 units or more none.
    const qsizetype units = size - m_decimalPoint.size() + m_decimalPointUnits;
    const qsizetype padding = units < 6 ? 6 - units : 0;
    m_at = std::fill_n(m_at, padding, ' ');
    m_at = std::copy(number, number + size, m_at);
    putDelimiter();
    putShared(e.profile);
    putDelimiter();
    putShared(e.connectionName);
    // With comments on, the field is written even when empty, so every line has the same number of
    // fields.
    if (m_options.comments) {
        putDelimiter();
        m_at = Utf8Texts::write(m_at, e.comments);
    }
    put(ReportText::kLineEnd);
}

// The plain form has a fixed length already covered by needLine's room.
void ExportTextLines::putTime(double dayNumber) {
    if (m_texts.writePlainTime(m_at, dayNumber)) {
        m_at += EntryTexts::kPlainTimeBytes;
        return;
    }
    // Another form, or not a whole second: a text of any length.
    const QByteArrayView text = m_texts.timeUtf8(dayNumber);
    // The line's full room is asked again on top of the text, since the rest of the line is still
    // to be written.
    need(text.size() + m_lineRoom);
    put(text);
}

// A text already at or past width gets no spaces.
void ExportTextLines::putPadding(qsizetype units, int width) {
    if (units < width)
        m_at = std::fill_n(m_at, width - units, ' ');
}
