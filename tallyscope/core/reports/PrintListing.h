// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class LogView;

// The lines of the printed listing of the shown entries, as runs of text
// with their bold and underline. Every line starts with one space; columns
// are padded to their least widths and a longer text pushes the following
// columns right.
namespace PrintListing {

struct Segment {
    QString text;
    bool bold = false;
    bool underline = false;
};
using Line = QList<Segment>;

// The plain text of a line.
QString text(const Line& line);

// "Totals" (bold, underlined), the total time, the total cost, an empty line.
QList<Line> totalsBlock(const LogView& view);
// Date, Time, Duration, Cost, Profile, Connection, Comments, bold and
// underlined: the top of each page of entries.
Line headerRow();
// The row of the entry at logIndex: no finish time, no failed flag.
Line entryRow(const LogView& view, qsizetype logIndex);

} // namespace PrintListing
