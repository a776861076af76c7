#pragma once

#include <QString>
#include <QStringList>

class LogView;

// The lines of the printed listing of the shown entries. Every line starts
// with one space; columns are padded to their least widths and a longer
// text pushes the following columns right.
namespace PrintListing {

// Printed bold and underlined, after the leading space.
QString TotalsTitle();
// " Total time: ...", " Total cost: ..." and an empty line.
QStringList TotalsLines(const LogView& view);
// Date, Time, Duration, Cost, Profile, Connection, Comments; printed bold
// and underlined at the top of each page of entries.
QString HeaderRow();
// The row of the entry at logIndex: no finish time, no failed flag.
QString EntryRow(const LogView& view, qsizetype logIndex);

} // namespace PrintListing
