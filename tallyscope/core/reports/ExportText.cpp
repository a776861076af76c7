// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportText.h"

#include "CsvText.h"
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "EntryTexts.h"
#include "LogView.h"
#include "NumberText.h"
#include "ReportText.h"
#include "Utf8Texts.h"
#include "WholeFileWriter.h"

#include <QLocale>

#include <algorithm>

namespace ExportText {

namespace {

using DisplayFormats::formatDuration;

const QString kLineEnd = QString::fromLatin1(ReportText::kLineEnd);

QString totalsBlock(const LogView& view) {
    return QStringLiteral("Totals") + kLineEnd + QStringLiteral("------") + kLineEnd +
           QStringLiteral("Total time: ") + formatDuration(view.shownTime()) + kLineEnd +
           QStringLiteral("Total cost: ") + view.formatMoney(view.shownCost(), 0) + kLineEnd +
           kLineEnd + QStringLiteral("Log") + kLineEnd + QStringLiteral("---") + kLineEnd;
}

// The longest profile and connection names among the shown entries.
std::pair<int, int> nameWidths(const LogView& view) {
    qsizetype profile = 0, connection = 0;
    for (qsizetype index : view.shownIndexes()) {
        const LogEntry& e = view.log().entry(index);
        profile = std::max(profile, e.profile.size());
        connection = std::max(connection, e.connectionName.size());
    }
    return {int(profile), int(connection)};
}

QString csvHeader(bool comments) {
    QStringList titles = {QStringLiteral("Date"),    QStringLiteral("Failed"),
                          QStringLiteral("Started"), QStringLiteral("Finished"),
                          QStringLiteral("Seconds"), QStringLiteral("Cost"),
                          QStringLiteral("Profile"), QStringLiteral("Connection")};
    if (comments)
        titles << QStringLiteral("Comments");
    for (QString& title : titles)
        title = CsvText::quoted(title);
    return CsvText::record(titles);
}

QString csvRecord(const LogEntry& e, bool comments) {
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

// Writes the lines of the export as UTF-8 into a block of about kBlockSize
// bytes and each full block to the device. What is the same on every line
// (the currency symbol, the decimal point, the delimiter) is encoded once.
class LineWriter {
public:
    LineWriter(QIODevice& out, const LogView& view, const Options& options)
        : m_out(out)
        , m_options(options)
        , m_symbol(NumberText::fixDecimalSeparator(view.currencySymbol()).toUtf8())
        , m_symbolUnits(view.currencySymbol().size())
        , m_decimalPoint(QLocale().decimalPoint().toUtf8())
        , m_decimalPointUnits(QLocale().decimalPoint().size())
        , m_delimiter(options.delimiter == Delimiter::Comma ? QByteArrayLiteral(" ,")
                                                            : QByteArrayLiteral("\t"))
        , m_block(kBlockSize, Qt::Uninitialized)
        , m_at(m_block.data()) {
        if (options.layout == Layout::Human)
            m_widths = nameWidths(view);
    }

    void appendText(const QString& text) {
        need(text.size() * Utf8Texts::kMaxBytesPerUnit);
        m_at = Utf8Texts::write(m_at, text);
    }
    // One line for the entry; false when a block could not be written.
    bool appendEntry(const LogEntry& e) {
        switch (m_options.layout) {
        case Layout::Human:
            appendHumanLine(e);
            break;
        case Layout::Machine:
            appendMachineLine(e);
            break;
        case Layout::Csv:
            appendText(csvRecord(e, m_options.comments));
            break;
        }
        return !m_failed;
    }
    // Writes what the block holds; false when this or an earlier write failed.
    bool flush() {
        const qsizetype size = m_at - m_block.constData();
        m_failed = m_failed || m_out.write(m_block.constData(), size) != size;
        m_at = m_block.data();
        return !m_failed;
    }

private:
    void appendHumanLine(const LogEntry& e) {
        put(m_texts.dateUtf8(e));
        put(" ");
        put(m_texts.timeUtf8(e.timeStarted));
        put(" to ");
        put(m_texts.timeUtf8(e.timeFinished));
        put("(");
        need(DisplayFormats::kMaxDurationBytes);
        m_at = DisplayFormats::writeDuration(m_at, e.duration);
        put(") at a cost of ");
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
        if (m_options.comments && !e.comments.isEmpty()) {
            put(" (");
            appendText(e.comments);
            put(")");
        }
        put(ReportText::kLineEnd);
    }

    // Texts are written as they are: delimiters inside them are not escaped.
    void appendMachineLine(const LogEntry& e) {
        put(m_texts.dateUtf8(e));
        put(m_delimiter);
        put(m_texts.timeUtf8(e.timeStarted));
        put(m_delimiter);
        put(m_texts.timeUtf8(e.timeFinished));
        put(m_delimiter);
        need(DisplayFormats::kMaxDurationBytes);
        m_at = DisplayFormats::writeDuration(m_at, e.duration);
        put(m_delimiter);
        // ReportText::formatFixed(cost, 2, 2) padded to 6.
        need(DisplayFormats::kMaxFixedBytes + 2 + m_decimalPoint.size() + 6);
        char* const number = m_at + 6; // written after the widest padding, then moved
        const qsizetype size =
            DisplayFormats::writeFixed(number, e.cost, 2, 2, 0, m_decimalPoint) - number;
        const qsizetype units = size - m_decimalPoint.size() + m_decimalPointUnits;
        const qsizetype padding = units < 6 ? 6 - units : 0;
        m_at = std::fill_n(m_at, padding, ' ');
        m_at = std::copy(number, number + size, m_at);
        put(m_delimiter);
        putShared(e.profile);
        put(m_delimiter);
        putShared(e.connectionName);
        if (m_options.comments) {
            put(m_delimiter);
            appendText(e.comments);
        }
        put(ReportText::kLineEnd);
    }

    // Makes room for `bytes` more: writes the block out when it is full, and
    // grows it for a line longer than a block.
    void need(qsizetype bytes) {
        if (m_block.constData() + m_block.size() - m_at >= bytes)
            return;
        flush();
        if (m_block.size() < bytes) {
            m_block.resize(bytes);
            m_at = m_block.data();
        }
    }
    void put(QByteArrayView bytes) {
        need(bytes.size());
        m_at = std::copy_n(bytes.data(), bytes.size(), m_at);
    }
    // Spaces in front of a text `units` UTF-16 units long up to `width`, as padLeft pads.
    void putPadding(qsizetype units, int width) {
        if (units >= width)
            return;
        need(width - units);
        m_at = std::fill_n(m_at, width - units, ' ');
    }
    void putShared(const QString& text) {
        need(text.size() * Utf8Texts::kMaxBytesPerUnit);
        m_at = m_names.writeShared(m_at, text);
    }

    static constexpr qsizetype kBlockSize = 256 * 1024;
    QIODevice& m_out;
    const Options& m_options;
    const QByteArray m_symbol;
    const qsizetype m_symbolUnits;
    const QByteArray m_decimalPoint;
    const qsizetype m_decimalPointUnits;
    const QByteArray m_delimiter;
    std::pair<int, int> m_widths;
    EntryTexts m_texts;
    Utf8Texts m_names;
    QByteArray m_block;
    char* m_at; // the end of what the block holds
    bool m_failed = false;
};

// How often the progress is asked: often enough to stop at once.
constexpr qsizetype kProgressEvery = 4096;

} // namespace

bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress) {
    LineWriter writer(out, view, options);
    if (options.layout == Layout::Human && options.totals)
        writer.appendText(totalsBlock(view));
    if (options.layout == Layout::Csv)
        writer.appendText(csvHeader(options.comments));
    const QList<qsizetype>& shown = view.shownIndexes();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, shown.size()))
            return false;
        if (!writer.appendEntry(view.log().entry(shown[i])))
            return false;
    }
    // A blank line would be one more, empty record.
    if (options.layout != Layout::Csv)
        writer.appendText(kLineEnd);
    return writer.flush() && (!progress || progress(shown.size(), shown.size()));
}

std::optional<QString> save(const QString& path, const LogView& view, const Options& options,
                            const Progress& progress) {
    WholeFileWriter file(path);
    bool stopped = false;
    const Progress watched = [&](qsizetype written, qsizetype total) {
        stopped = progress && !progress(written, total);
        return !stopped;
    };
    if (file.open(QIODevice::WriteOnly) && write(view, options, file, watched) && file.commit())
        return std::nullopt;
    file.cancelWriting();
    return stopped ? QString() : file.errorString();
}

} // namespace ExportText
