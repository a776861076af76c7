// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvText.h"

#include "ReportText.h"

#include <QLocale>

namespace CsvText {

// Wrapping the whole field keeps commas and line breaks inside one field: a text say "hi" becomes
// "say ""hi""".
QString quoted(const QString& text) {
    QString field = text;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QString number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The fields are joined as given, with no quoting of their own here.
QString record(const QStringList& fields) {
    return fields.join(u',') + QLatin1String(ReportText::kLineEnd);
}

} // namespace CsvText
