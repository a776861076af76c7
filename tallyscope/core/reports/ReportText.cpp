// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportText.h"

#include "DisplayFormats.h"

#include <QLocale>

namespace ReportText {

QString formatFixed(double value, int integerDigits, int decimals) {
    const QByteArray decimalPoint = QLocale().decimalPoint().toUtf8();
    // Room for the widest fixed text plus the extra integer digits and the separator's UTF-8
    // bytes; only the bytes up to writeFixed's end are kept.
    QByteArray text(DisplayFormats::kMaxFixedBytes + integerDigits + decimalPoint.size(),
                    Qt::Uninitialized);
    char* const end =
        DisplayFormats::writeFixed(text.data(), value, integerDigits, decimals, 0, decimalPoint);
    return QString::fromUtf8(text.constData(), end - text.constData());
}

QString percent(double value) {
    // Two integer digits and one decimal: 5 reads 05.0%.
    return formatFixed(value, 2, 1) + u'%';
}

} // namespace ReportText
