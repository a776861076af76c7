#include "ReportText.h"

#include "NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ReportText {

QString formatFixed(double value, int integerDigits, int decimals) {
    value = NumberText::finiteOrZero(value);
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = decimals > 0 ? text.indexOf(u'.') : text.size();
    if (point < integerDigits)
        text.prepend(QString(integerDigits - point, u'0'));
    if (decimals > 0)
        text.replace(text.indexOf(u'.'), 1, QLocale().decimalPoint());
    const bool negative = value < 0 && std::any_of(text.cbegin(), text.cend(),
                                                   [](QChar c) { return c >= u'1' && c <= u'9'; });
    return negative ? u'-' + text : text;
}

QString percent(double value) {
    return formatFixed(value, 2, 1) + u'%';
}

} // namespace ReportText
