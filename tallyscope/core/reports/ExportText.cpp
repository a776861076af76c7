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

QString build(const LogView& view, const Options& options) {
    QString text;
    if (options.layout == Layout::Human) {
        if (options.totals)
            text += totalsBlock(view);
        const std::pair<int, int> widths = nameWidths(view);
        for (qsizetype index : view.shownIndexes())
            text += humanLine(view, view.log().entry(index), widths, options.comments);
        return text;
    }
    const QString delimiter =
        options.delimiter == Delimiter::Comma ? QStringLiteral(" ,") : QStringLiteral("\t");
    for (qsizetype index : view.shownIndexes())
        text += machineLine(view.log().entry(index), delimiter, options.comments);
    return text;
}

QByteArray fileBytes(const QString& text) {
    return (text + kLineEnd).toUtf8();
}

std::optional<QString> save(const QString& path, const QByteArray& bytes) {
    return WholeFileWriter::writeWhole(path, bytes);
}

} // namespace ExportText
