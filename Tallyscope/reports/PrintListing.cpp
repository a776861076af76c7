/*
 * Builds the text rows of the printed listing. row joins the padded columns after a leading space.
 * HeaderRow passes it the column titles and EntryRow one log entry's fields. TotalsTitle and
 * TotalsLines give the totals block from the view's shown time and cost.
 */
#include "PrintListing.h"

#include "DisplayFormats.h"
#include "LogView.h"
#include "ViewerText.h"

namespace PrintListing {

namespace {

using DisplayFormats::PadLeft;

// The least widths of the columns, the comments last and unpadded.
constexpr int kDate = 11, kTime = 9, kDuration = 11, kCost = 8, kProfile = 11, kConnection = 13;

QString row(const QString& date, const QString& time, const QString& duration, const QString& cost,
            const QString& profile, const QString& connection, const QString& comments) {
    // Comments are appended last and unpadded, so a long comment only lengthens its own row.
    return u' ' + PadLeft(date, kDate) + PadLeft(time, kTime) + PadLeft(duration, kDuration) + PadLeft(cost, kCost) +
           PadLeft(profile, kProfile) + PadLeft(connection, kConnection) + comments;
}

} // namespace

QString TotalsTitle() { return QStringLiteral("Totals"); }

QStringList TotalsLines(const LogView& view) {
    return {QStringLiteral(" Total time: ") + DisplayFormats::FormatDuration(view.ShownTime()),
            QStringLiteral(" Total cost: ") + view.FormatMoney(view.ShownCost(), 0), QString()};
}

QString HeaderRow() {
    return row(QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Duration"), QStringLiteral("Cost"),
               QStringLiteral("Profile"), QStringLiteral("Connection"), QStringLiteral("Comments"));
}

QString EntryRow(const LogView& view, qsizetype logIndex) {
    // The entry is fetched from the view's log by its index there, and its start date and time are
    // formatted through ViewerText.
    const LogEntry& e = view.log().Entry(logIndex);
    return row(ViewerText::DateText(e.DateStarted), ViewerText::TimeText(e.TimeStarted),
               DisplayFormats::FormatDuration(e.Duration), view.FormatMoney(e.Cost, 0), e.Profile, e.DialUpAcount,
               e.Comments);
}

} // namespace PrintListing
