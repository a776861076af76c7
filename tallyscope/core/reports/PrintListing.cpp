// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListing.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ViewerText.h"

#include <QCoreApplication>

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

// The listing is printed for a person: its words are in the user's language.
QList<Line> totalsBlock(const LogView& view) {
    // The listing starts underlined: the space before the title is too.
    return {{{QStringLiteral(" "), false, true},
             {QCoreApplication::translate("PrintListing", "Totals"), true, true}},
            {plain(u' ' + QCoreApplication::translate("PrintListing", "Total time: %1")
                              .arg(DisplayFormats::formatDuration(view.shownTime())))},
            {plain(u' ' + QCoreApplication::translate("PrintListing", "Total cost: %1")
                              .arg(view.formatMoney(view.shownCost(), 0)))},
            {}};
}

// The list's own words for its columns.
Line headerRow() {
    return {plain(QStringLiteral(" ")),
            {columns(LogView::tr("Date"), LogView::tr("Time"), LogView::tr("Duration"),
                     LogView::tr("Cost"), LogView::tr("Profile"), LogView::tr("Connection"),
                     LogView::tr("Comments")),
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
