#include "ReportText.h"

#include "DisplayFormats.h"

#include <QLocale>

namespace ReportText {

QString formatFixed(double value, int integerDigits, int decimals) {
    QByteArray text;
    DisplayFormats::appendFixed(text, value, integerDigits, decimals, 0,
                                QLocale().decimalPoint().toUtf8());
    return QString::fromUtf8(text);
}

QString percent(double value) {
    return formatFixed(value, 2, 1) + u'%';
}

} // namespace ReportText
