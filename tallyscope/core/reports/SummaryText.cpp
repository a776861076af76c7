// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryText.h"

#include "CsvText.h"
#include "DisplayFormats.h"
#include "LogView.h"
#include "MonthProjection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace SummaryText {

namespace {

using Row = LogSummary::Row;

// The five cells in the order of the titles: period, dials, failed, time, cost.
QStringList cells(const Row& row, const LogView& view) {
    return {row.period, QString::number(row.dials), QString::number(row.failed),
            DisplayFormats::formatDuration(row.seconds), view.formatMoney(row.cost)};
}

// The first column to the left, the figures to the right.
QString line(const QStringList& cells, const QList<qsizetype>& widths) {
    // The widths are at least each cell's length, so the justification only pads and never cuts a
    // cell.
    QString text = cells.first().leftJustified(widths.first());
    for (qsizetype i = 1; i < cells.size(); ++i)
        text += QStringLiteral("  ") + cells.at(i).rightJustified(widths.at(i));
    return text + u'\n';
}

// The month is written as year and month, followed by what it cost and took so far and the same
// divided by the share of the month gone by.
QString projectionLine(const MonthProjection& projection, const LogView& view) {
    using DisplayFormats::formatDuration;
    return QStringLiteral("%1 so far: %2 in %3; at this pace by the month's end: %4 in %5\n")
        .arg(projection.month().toString(QStringLiteral("yyyy-MM")),
             view.formatMoney(projection.costSoFar()), formatDuration(projection.secondsSoFar()),
             view.formatMoney(projection.projectedCost()),
             formatDuration(projection.projectedSeconds()));
}

} // namespace

QByteArray text(const LogSummary& summary, const LogView& view, const MonthProjection* projection) {
    const QStringList titles = {QStringLiteral("period"), QStringLiteral("dials"),
                                QStringLiteral("failed"), QStringLiteral("time"),
                                QStringLiteral("cost")};
    // The total is a copy of the summary's total row with its period cell renamed, so it is laid
    // out like the other rows.
    Row total = summary.total();
    total.period = QStringLiteral("total");
    QList<QStringList> body;
    for (const Row& row : summary.rows())
        body.append(cells(row, view));
    const QStringList totals = cells(total, view);

    QList<qsizetype> widths(titles.size(), 0);
    // Widths come from the titles, the rows and the totals together, so each column fits its
    // widest cell.
    for (const QStringList& row : body + QList<QStringList>{titles, totals})
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row.at(i).size());
    // Every column after the first is preceded by two spaces: widths of 7, 5, 6, 8 and 6 make 32
    // plus 8, a rule of 40 dashes.
    qsizetype width = 2 * (widths.size() - 1);
    for (qsizetype w : widths)
        width += w;
    const QString rule = QString(width, u'-') + u'\n';

    QString out = line(titles, widths) + rule;
    for (const QStringList& row : body)
        out += line(row, widths);
    out += rule + line(totals, widths);
    // A blank line sets the projection apart from the totals; without a projection, or with no
    // dials in its month, the table ends at the totals.
    if (projection && projection->hasUsage())
        out += u'\n' + projectionLine(*projection, view);
    return out.toUtf8();
}

// Only the period rows are written, with no total; the counts go in as double, the one number type
// a JSON value holds.
QByteArray json(const LogSummary& summary) {
    QJsonArray rows;
    for (const Row& row : summary.rows())
        rows.append(QJsonObject{{QStringLiteral("period"), row.period},
                                {QStringLiteral("dials"), double(row.dials)},
                                {QStringLiteral("failed"), double(row.failed)},
                                {QStringLiteral("seconds"), row.seconds},
                                {QStringLiteral("cost"), row.cost}});
    return QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

// The header names and the period are quoted, the counts are plain integers, and seconds and cost
// are written by CsvText::number; as in JSON, no totals record follows the rows.
QByteArray csv(const LogSummary& summary) {
    QString out = CsvText::record(
        {CsvText::quoted(QStringLiteral("period")), CsvText::quoted(QStringLiteral("dials")),
         CsvText::quoted(QStringLiteral("failed")), CsvText::quoted(QStringLiteral("seconds")),
         CsvText::quoted(QStringLiteral("cost"))});
    for (const Row& row : summary.rows())
        out += CsvText::record({CsvText::quoted(row.period), QString::number(row.dials),
                                QString::number(row.failed), CsvText::number(row.seconds),
                                CsvText::number(row.cost)});
    return out.toUtf8();
}

} // namespace SummaryText
