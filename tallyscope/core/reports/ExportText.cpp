#include "ExportText.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ReportText.h"
#include "ViewerText.h"
#include "WholeFileWriter.h"

#include <algorithm>

namespace ExportText {

namespace {

using DisplayFormats::FormatDuration;
using DisplayFormats::PadLeft;

const QString kLineEnd = QString::fromLatin1(ReportText::kLineEnd);

QString totalsBlock(const LogView& view) {
    return QStringLiteral("Totals") + kLineEnd + QStringLiteral("------") + kLineEnd +
           QStringLiteral("Total time: ") + FormatDuration(view.ShownTime()) + kLineEnd +
           QStringLiteral("Total cost: ") + view.FormatMoney(view.ShownCost(), 0) + kLineEnd +
           kLineEnd + QStringLiteral("Log") + kLineEnd + QStringLiteral("---") + kLineEnd;
}

// The longest profile and connection names among the shown entries.
std::pair<int, int> nameWidths(const LogView& view) {
    qsizetype profile = 0, connection = 0;
    for (qsizetype index : view.ShownIndexes()) {
        const LogEntry& e = view.log().Entry(index);
        profile = std::max(profile, e.Profile.size());
        connection = std::max(connection, e.connectionName.size());
    }
    return {int(profile), int(connection)};
}

QString humanLine(const LogView& view, const LogEntry& e, std::pair<int, int> widths,
                  bool comments) {
    QString line = ViewerText::DateText(e) + u' ' + ViewerText::TimeText(e.TimeStarted) +
                   QStringLiteral(" to ") + ViewerText::TimeText(e.TimeFinished) + u'(' +
                   FormatDuration(e.Duration) + QStringLiteral(") at a cost of ") +
                   PadLeft(view.FormatMoney(e.Cost, 0), 7) + QStringLiteral(" with profile ") +
                   PadLeft(e.Profile, widths.first) + QStringLiteral(" using ") +
                   PadLeft(e.connectionName, widths.second);
    if (comments && !e.Comments.isEmpty())
        line += QStringLiteral(" (") + e.Comments + u')';
    return line + kLineEnd;
}

// Texts are written as they are: delimiters inside them are not escaped.
QString machineLine(const LogEntry& e, const QString& delimiter, bool comments) {
    QStringList fields = {ViewerText::DateText(e),
                          ViewerText::TimeText(e.TimeStarted),
                          ViewerText::TimeText(e.TimeFinished),
                          FormatDuration(e.Duration),
                          PadLeft(ReportText::FormatFixed(e.Cost, 2, 2), 6),
                          e.Profile,
                          e.connectionName};
    if (comments)
        fields << e.Comments;
    return fields.join(delimiter) + kLineEnd;
}

} // namespace

QString Build(const LogView& view, const Options& options) {
    QString text;
    if (options.layout == Layout::Human) {
        if (options.totals)
            text += totalsBlock(view);
        const std::pair<int, int> widths = nameWidths(view);
        for (qsizetype index : view.ShownIndexes())
            text += humanLine(view, view.log().Entry(index), widths, options.comments);
        return text;
    }
    const QString delimiter =
        options.delimiter == Delimiter::Comma ? QStringLiteral(" ,") : QStringLiteral("\t");
    for (qsizetype index : view.ShownIndexes())
        text += machineLine(view.log().Entry(index), delimiter, options.comments);
    return text;
}

QByteArray FileBytes(const QString& text) {
    return (text + kLineEnd).toUtf8();
}

std::optional<QString> Save(const QString& path, const QByteArray& bytes) {
    return WholeFileWriter::writeWhole(path, bytes);
}

} // namespace ExportText
