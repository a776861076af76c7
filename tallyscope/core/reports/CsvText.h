// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Comma-separated values as spreadsheets read them (RFC 4180): every text
// field in double quotes with its quotes doubled, numbers bare with a
// point whatever the locale, each record ended by CR LF.
namespace CsvText {

QString quoted(const QString& text);
// The shortest form that reads back as the same double ("0.83", "2400").
QString number(double value);
// The fields, already quoted or numbers, as one record with its line end.
QString record(const QStringList& fields);

} // namespace CsvText
