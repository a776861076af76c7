#include "ExportText.h"

#include "DisplayFormats.h"
#include "EntryTexts.h"
#include "LogView.h"
#include "ReportText.h"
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

// padLeft(text, width), appended.
void appendPadded(QString& out, const QString& text, int width) {
    if (text.size() < width)
        out.resize(out.size() + width - text.size(), u' ');
    out += text;
}

void appendHumanLine(QString& out, const LogView& view, EntryTexts& texts, const LogEntry& e,
                     std::pair<int, int> widths, bool comments) {
    out += texts.date(e);
    out += u' ';
    out += texts.time(e.timeStarted);
    out += QLatin1String(" to ");
    out += texts.time(e.timeFinished);
    out += u'(';
    out += formatDuration(e.duration);
    out += QLatin1String(") at a cost of ");
    appendPadded(out, view.formatMoney(e.cost, 0), 7);
    out += QLatin1String(" with profile ");
    appendPadded(out, e.profile, widths.first);
    out += QLatin1String(" using ");
    appendPadded(out, e.connectionName, widths.second);
    if (comments && !e.comments.isEmpty()) {
        out += QLatin1String(" (");
        out += e.comments;
        out += u')';
    }
    out += kLineEnd;
}

// Texts are written as they are: delimiters inside them are not escaped.
void appendMachineLine(QString& out, EntryTexts& texts, const LogEntry& e, QStringView delimiter,
                       bool comments) {
    out += texts.date(e);
    out += delimiter;
    out += texts.time(e.timeStarted);
    out += delimiter;
    out += texts.time(e.timeFinished);
    out += delimiter;
    out += formatDuration(e.duration);
    out += delimiter;
    appendPadded(out, ReportText::formatFixed(e.cost, 2, 2), 6);
    out += delimiter;
    out += e.profile;
    out += delimiter;
    out += e.connectionName;
    if (comments) {
        out += delimiter;
        out += e.comments;
    }
    out += kLineEnd;
}

// Collects whole lines into blocks of about kBlockSize characters and
// writes each in UTF-8 to the device.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice& out)
        : m_out(out) {
        m_block.reserve(kBlockSize + kBlockSize / 4);
    }
    // Where the next lines go; call lineDone() after each.
    QString& block() { return m_block; }
    bool lineDone() { return m_block.size() < kBlockSize || flush(); }
    bool flush() {
        const QByteArray bytes = m_block.toUtf8();
        m_block.resize(0); // keeps the capacity for the next block
        return m_out.write(bytes) == bytes.size();
    }

private:
    static constexpr qsizetype kBlockSize = 128 * 1024;
    QIODevice& m_out;
    QString m_block;
};

// How often the progress is asked: often enough to stop at once.
constexpr qsizetype kProgressEvery = 4096;

} // namespace

bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress) {
    BlockWriter writer(out);
    EntryTexts texts;
    const bool human = options.layout == Layout::Human;
    if (human && options.totals)
        writer.block() += totalsBlock(view);
    const std::pair<int, int> widths = human ? nameWidths(view) : std::pair<int, int>{};
    const QString delimiter =
        options.delimiter == Delimiter::Comma ? QStringLiteral(" ,") : QStringLiteral("\t");
    const QList<qsizetype>& shown = view.shownIndexes();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, shown.size()))
            return false;
        const LogEntry& e = view.log().entry(shown[i]);
        if (human)
            appendHumanLine(writer.block(), view, texts, e, widths, options.comments);
        else
            appendMachineLine(writer.block(), texts, e, delimiter, options.comments);
        if (!writer.lineDone())
            return false;
    }
    writer.block() += kLineEnd;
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
