// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportText.h"

#include "CsvText.h"
#include "DisplayFormats.h"
#include "ExportTextChunks.h"
#include "ExportTextLines.h"
#include "LogView.h"
#include "ReportText.h"
#include "WholeFileWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ExportText {

namespace {

using DisplayFormats::formatDuration;

// The line end as a QString, so the head and the final blank line written from QString end their
// lines the same way as the lines made as bytes from ReportText::kLineEnd.
const QString kLineEnd = QString::fromLatin1(ReportText::kLineEnd);

// The human layout's head: a Totals heading with the time and cost of the shown entries, a blank
// line, then the Log heading that the lines follow.
QString totalsBlock(const LogView& view) {
    return QStringLiteral("Totals") + kLineEnd + QStringLiteral("------") + kLineEnd +
           QStringLiteral("Total time: ") + formatDuration(view.shownTime()) + kLineEnd +
           QStringLiteral("Total cost: ") + view.formatMoney(view.shownCost(), 0) + kLineEnd +
           kLineEnd + QStringLiteral("Log") + kLineEnd + QStringLiteral("---") + kLineEnd;
}

// The longest profile and connection names among the shown entries.
std::pair<int, int> nameWidths(const LogView& view) {
    // Lengths in UTF-16 units, as QString::size counts them and as putPadding compares them;
    // narrowed to int only on return.
    qsizetype profile = 0, connection = 0;
    for (qsizetype index : view.shownIndexes()) {
        const LogEntry& e = view.log().entry(index);
        profile = std::max(profile, e.profile.size());
        connection = std::max(connection, e.connectionName.size());
    }
    return {int(profile), int(connection)};
}

// The titles match csvRecord's fields one for one, Comments included only when comments are
// exported, so every record has as many fields as the header.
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

// Threads are started for an export of at least this many lines; a shorter
// one is made faster on the caller's thread alone.
constexpr qsizetype kThreadedFrom = 4 * ExportTextChunks::kChunkLines;

// The bytes that come before the lines: the totals, the header row.
QString headText(const LogView& view, const Options& options) {
    // Csv ignores totals; Machine, and Human without totals, have an empty head.
    if (options.layout == Layout::Human && options.totals)
        return totalsBlock(view);
    if (options.layout == Layout::Csv)
        return csvHeader(options.comments);
    return QString();
}

// Encodes the text into a fresh block with appendText, then writes it with one call; a short write
// counts as a failure.
bool writeText(QIODevice& out, const QString& text) {
    ExportTextChunks::Block block;
    ExportTextLines::appendText(text, block);
    return out.write(block.bytes.constData(), block.size) == block.size;
}

} // namespace

// Helpers only from kThreadedFrom lines (4 × 4096 = 16384) on: an export of 10000 shown entries
// runs with 0 helpers, wholly on the caller's thread.
bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress) {
    const qsizetype total = view.shownIndexes().size();
    return write(view, options, out, progress,
                 total >= kThreadedFrom ? ExportTextChunks::helpersForThisMachine() : 0);
}

bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress,
           int helpers) {
    const qsizetype total = view.shownIndexes().size();
    // Asked before anything is written, so the caller can stop at 0 of total with out untouched.
    if (progress && !progress(0, total))
        return false;
    if (!writeText(out, headText(view, options)))
        return false;
    // Only the human layout pads names, so only it walks the shown entries once more for the
    // widths.
    const std::pair<int, int> widths =
        options.layout == Layout::Human ? nameWidths(view) : std::pair(0, 0);
    // The log reads its file on first use: here, not in the threads at once.
    view.log().entryCount();
    // One maker of lines per thread: each keeps texts of its own.
    std::vector<std::unique_ptr<ExportTextLines>> makers;
    // helpers + 1 makers: index 0 is the caller's thread and 1..helpers the helpers, matching the
    // thread numbers run passes to make.
    for (int thread = 0; thread <= helpers; ++thread)
        makers.push_back(std::make_unique<ExportTextLines>(view, options, widths));
    // Each chunk goes to its own thread's maker, so a maker's kept texts are touched by one thread
    // at a time.
    const auto make = [&makers](int thread, qsizetype from, qsizetype to,
                                ExportTextChunks::Block& block) {
        makers[size_t(thread)]->append(from, to, block);
    };
    const auto writeBlock = [&out](QByteArrayView bytes) {
        return out.write(bytes.data(), bytes.size()) == bytes.size();
    };
    // run never tells all lines written, so the call after the final line end is the only one with
    // written equal to total.
    const auto tell = [&](qsizetype written) { return !progress || progress(written, total); };
    // An exception thrown while making lines is thrown again by run and leaves write as it is.
    if (!ExportTextChunks::run(total, helpers, make, writeBlock, tell))
        return false;
    // A blank line would be one more, empty record.
    if (options.layout != Layout::Csv && !writeText(out, kLineEnd))
        return false;
    // The last progress call can still turn a completed write into false, and save then discards
    // the file.
    return !progress || progress(total, total);
}

std::optional<QString> save(const QString& path, const LogView& view, const Options& options,
                            const Progress& progress) {
    WholeFileWriter file(path);
    bool stopped = false;
    // Remembers whether the caller's progress, not a failed write, stopped it; with no progress
    // given, stopped stays false.
    const Progress watched = [&](qsizetype written, qsizetype total) {
        stopped = progress && !progress(written, total);
        return !stopped;
    };
    // Short-circuited: nothing is written unless the open succeeds, and the file is committed only
    // after the whole write succeeds.
    if (file.open(QIODevice::WriteOnly) && write(view, options, file, watched) && file.commit())
        return std::nullopt;
    file.cancelWriting();
    // An empty text tells a stop by progress apart from a failure, which returns the file's error
    // text.
    return stopped ? QString() : file.errorString();
}

} // namespace ExportText
