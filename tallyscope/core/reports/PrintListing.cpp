#include "PrintListing.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ViewerText.h"

namespace PrintListing {

namespace {

using DisplayFormats::PadLeft;

// The least widths of the columns, the comments last and unpadded.
constexpr int kDate = 11, kTime = 9, kDuration = 11, kCost = 8, kProfile = 11, kConnection = 13;

QString columns(const QString& date, const QString& time, const QString& duration,
                const QString& cost, const QString& profile, const QString& connection,
                const QString& comments) {
    return PadLeft(date, kDate) + PadLeft(time, kTime) + PadLeft(duration, kDuration) +
           PadLeft(cost, kCost) + PadLeft(profile, kProfile) + PadLeft(connection, kConnection) +
           comments;
}

Segment plain(const QString& text) {
    return {text, false, false};
}

} // namespace

QString Text(const Line& line) {
    QString text;
    for (const Segment& segment : line)
        text += segment.text;
    return text;
}

QList<Line> TotalsBlock(const LogView& view) {
    // The listing starts underlined: the space before the title is too.
    return {
        {{QStringLiteral(" "), false, true}, {QStringLiteral("Totals"), true, true}},
        {plain(QStringLiteral(" Total time: ") + DisplayFormats::FormatDuration(view.ShownTime()))},
        {plain(QStringLiteral(" Total cost: ") + view.FormatMoney(view.ShownCost(), 0))},
        {}};
}

Line HeaderRow() {
    return {plain(QStringLiteral(" ")),
            {columns(QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Duration"),
                     QStringLiteral("Cost"), QStringLiteral("Profile"),
                     QStringLiteral("Connection"), QStringLiteral("Comments")),
             true, true}};
}

Line EntryRow(const LogView& view, qsizetype logIndex) {
    const LogEntry& e = view.log().Entry(logIndex);
    return {plain(u' ' + columns(ViewerText::DateText(e), ViewerText::TimeText(e.TimeStarted),
                                 DisplayFormats::FormatDuration(e.Duration),
                                 view.FormatMoney(e.Cost, 0), e.Profile, e.connectionName,
                                 e.Comments))};
}

} // namespace PrintListing
