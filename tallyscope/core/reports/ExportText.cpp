#include "ExportText.h"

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

// Spaces in front of a text `units` UTF-16 units long up to `width`, as padLeft pads.
void appendPadding(QByteArray& out, qsizetype units, int width) {
    if (units < width)
        out.append(width - units, ' ');
}

// Writes the lines of the export as UTF-8 into blocks of about kBlockSize
// bytes and each block to the device. What is the same on every line (the
// currency symbol, the decimal point, the delimiter) is encoded once.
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
                                                            : QByteArrayLiteral("\t")) {
        m_block.reserve(kBlockSize + kBlockSize / 4);
        if (options.layout == Layout::Human)
            m_widths = nameWidths(view);
    }

    void appendText(const QString& text) { Utf8Texts::append(m_block, text); }
    // One line for the entry; false when a block could not be written.
    bool appendEntry(const LogEntry& e) {
        if (m_options.layout == Layout::Human)
            appendHumanLine(e);
        else
            appendMachineLine(e);
        return m_block.size() < kBlockSize || flush();
    }
    bool flush() {
        const bool written = m_out.write(m_block) == m_block.size();
        m_block.resize(0); // keeps the capacity for the next block
        return written;
    }

private:
    void appendHumanLine(const LogEntry& e) {
        m_block += m_texts.dateUtf8(e);
        m_block += ' ';
        m_block += m_texts.timeUtf8(e.timeStarted);
        m_block += " to ";
        m_block += m_texts.timeUtf8(e.timeFinished);
        m_block += '(';
        DisplayFormats::appendDuration(m_block, e.duration);
        m_block += ") at a cost of ";
        m_number.resize(0);
        DisplayFormats::appendAmount(m_number, e.cost, 0);
        appendPadding(m_block, m_symbolUnits + m_number.size(), 7);
        m_block += m_symbol;
        m_block += m_number;
        m_block += " with profile ";
        appendPadding(m_block, e.profile.size(), m_widths.first);
        m_names.appendShared(m_block, e.profile);
        m_block += " using ";
        appendPadding(m_block, e.connectionName.size(), m_widths.second);
        m_names.appendShared(m_block, e.connectionName);
        if (m_options.comments && !e.comments.isEmpty()) {
            m_block += " (";
            Utf8Texts::append(m_block, e.comments);
            m_block += ')';
        }
        m_block += ReportText::kLineEnd;
    }

    // Texts are written as they are: delimiters inside them are not escaped.
    void appendMachineLine(const LogEntry& e) {
        m_block += m_texts.dateUtf8(e);
        m_block += m_delimiter;
        m_block += m_texts.timeUtf8(e.timeStarted);
        m_block += m_delimiter;
        m_block += m_texts.timeUtf8(e.timeFinished);
        m_block += m_delimiter;
        DisplayFormats::appendDuration(m_block, e.duration);
        m_block += m_delimiter;
        // ReportText::formatFixed(cost, 2, 2) padded to 6.
        m_number.resize(0);
        DisplayFormats::appendFixed(m_number, e.cost, 2, 2, 0, m_decimalPoint);
        appendPadding(m_block, m_number.size() - m_decimalPoint.size() + m_decimalPointUnits, 6);
        m_block += m_number;
        m_block += m_delimiter;
        m_names.appendShared(m_block, e.profile);
        m_block += m_delimiter;
        m_names.appendShared(m_block, e.connectionName);
        if (m_options.comments) {
            m_block += m_delimiter;
            Utf8Texts::append(m_block, e.comments);
        }
        m_block += ReportText::kLineEnd;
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
    QByteArray m_number; // one number's digits, to measure before writing
    QByteArray m_block;
};

// How often the progress is asked: often enough to stop at once.
constexpr qsizetype kProgressEvery = 4096;

} // namespace

bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress) {
    LineWriter writer(out, view, options);
    if (options.layout == Layout::Human && options.totals)
        writer.appendText(totalsBlock(view));
    const QList<qsizetype>& shown = view.shownIndexes();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, shown.size()))
            return false;
        if (!writer.appendEntry(view.log().entry(shown[i])))
            return false;
    }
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
