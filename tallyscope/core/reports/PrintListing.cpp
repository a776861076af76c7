// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListing.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ViewerText.h"

namespace PrintListing {

namespace {

using DisplayFormats::padLeft;

// The least widths of the columns, the comments last and unpadded.
constexpr int kDate = 11, kTime = 9, kDuration = 11, kCost = 8, kProfile = 11, kConnection = 13;

QString columns(const QString& date, const QString& time, const QString& duration,
                const QString& cost, const QString& profile, const QString& connection,
                const QString& comments) {
    return padLeft(date, kDate) + padLeft(time, kTime) + padLeft(duration, kDuration) +
           padLeft(cost, kCost) + padLeft(profile, kProfile) + padLeft(connection, kConnection) +
           comments;
}

Segment plain(const QString& text) {
    return {text, false, false};
}

} // namespace

QString text(const Line& line) {
    QString text;
    for (const Segment& segment : line)
        text += segment.text;
    return text;
}

QList<Line> totalsBlock(const LogView& view) {
    // The listing starts underlined: the space before the title is too.
    return {
        {{QStringLiteral(" "), false, true}, {QStringLiteral("Totals"), true, true}},
        {plain(QStringLiteral(" Total time: ") + DisplayFormats::formatDuration(view.shownTime()))},
        {plain(QStringLiteral(" Total cost: ") + view.formatMoney(view.shownCost(), 0))},
        {}};
}

Line headerRow() {
    return {plain(QStringLiteral(" ")),
            {columns(QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Duration"),
                     QStringLiteral("Cost"), QStringLiteral("Profile"),
                     QStringLiteral("Connection"), QStringLiteral("Comments")),
             true, true}};
}

Line entryRow(const LogView& view, qsizetype logIndex) {
    const LogEntry& e = view.log().entry(logIndex);
    return {plain(u' ' + columns(ViewerText::dateText(e), ViewerText::timeText(e.timeStarted),
                                 DisplayFormats::formatDuration(e.duration),
                                 view.formatMoney(e.cost, 0), e.profile, e.connectionName,
                                 e.comments))};
}

} // namespace PrintListing
