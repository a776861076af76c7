#include "ExportText.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ReportText.h"
#include "ViewerText.h"
#include "WholeFileWriter.h"

#include <algorithm>

namespace ExportText {

namespace {

using DisplayFormats::formatDuration;
using DisplayFormats::padLeft;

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

QString humanLine(const LogView& view, const LogEntry& e, std::pair<int, int> widths,
                  bool comments) {
    QString line = ViewerText::dateText(e) + u' ' + ViewerText::timeText(e.timeStarted) +
                   QStringLiteral(" to ") + ViewerText::timeText(e.timeFinished) + u'(' +
                   formatDuration(e.duration) + QStringLiteral(") at a cost of ") +
                   padLeft(view.formatMoney(e.cost, 0), 7) + QStringLiteral(" with profile ") +
                   padLeft(e.profile, widths.first) + QStringLiteral(" using ") +
                   padLeft(e.connectionName, widths.second);
    if (comments && !e.comments.isEmpty())
        line += QStringLiteral(" (") + e.comments + u')';
    return line + kLineEnd;
}

// Texts are written as they are: delimiters inside them are not escaped.
QString machineLine(const LogEntry& e, const QString& delimiter, bool comments) {
    QStringList fields = {ViewerText::dateText(e),
                          ViewerText::timeText(e.timeStarted),
                          ViewerText::timeText(e.timeFinished),
                          formatDuration(e.duration),
                          padLeft(ReportText::formatFixed(e.cost, 2, 2), 6),
                          e.profile,
                          e.connectionName};
    if (comments)
        fields << e.comments;
    return fields.join(delimiter) + kLineEnd;
}

} // namespace

namespace {

// Collects the lines in blocks of about kBlockSize bytes for the device.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice& out)
        : m_out(out) {
        m_block.reserve(kBlockSize + kBlockSize / 4);
    }
    bool add(const QString& text) {
        m_block += text.toUtf8();
        return m_block.size() < kBlockSize || flush();
    }
    bool flush() {
        const bool written = m_out.write(m_block) == m_block.size();
        m_block.resize(0); // keeps the capacity for the next block
        return written;
    }

private:
    static constexpr qsizetype kBlockSize = 256 * 1024;
    QIODevice& m_out;
    QByteArray m_block;
};

// How often the progress is asked: often enough to stop at once.
constexpr qsizetype kProgressEvery = 4096;

} // namespace

bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress) {
    BlockWriter writer(out);
    const bool human = options.layout == Layout::Human;
    if (human && options.totals && !writer.add(totalsBlock(view)))
        return false;
    const std::pair<int, int> widths = human ? nameWidths(view) : std::pair<int, int>{};
    const QString delimiter =
        options.delimiter == Delimiter::Comma ? QStringLiteral(" ,") : QStringLiteral("\t");
    const QList<qsizetype>& shown = view.shownIndexes();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, shown.size()))
            return false;
        const LogEntry& e = view.log().entry(shown[i]);
        if (!writer.add(human ? humanLine(view, e, widths, options.comments)
                              : machineLine(e, delimiter, options.comments)))
            return false;
    }
    return writer.add(kLineEnd) && writer.flush() &&
           (!progress || progress(shown.size(), shown.size()));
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
