#include "DisplayFormats.h"

#include "NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace DisplayFormats {

namespace {

QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDuration(double seconds) {
    seconds = NumberText::finiteOrZero(seconds);
    // Durations far beyond any connection are clamped rather than overflowed.
    const double limited = std::clamp(std::trunc(seconds), -9.0e15, 9.0e15);
    const qint64 s = static_cast<qint64>(limited);
    const bool negative = s < 0;
    const qint64 magnitude = negative ? -s : s;
    const qint64 totalMinutes = magnitude / 60;
    const qint64 hours = totalMinutes / 60;
    const QString text = twoDigits(hours) + u':' + twoDigits(totalMinutes - hours * 60) + u':' +
                         twoDigits(magnitude % 60);
    return negative ? u'-' + text : text;
}

QString formatAmount(double amount, int extra) {
    amount = NumberText::finiteOrZero(amount);
    extra = std::clamp(extra, 0, 12);
    QString text = QString::number(std::fabs(amount), 'f', 2 + extra);
    // Optional decimals beyond the second are shown only when not zero.
    const qsizetype point = text.indexOf(u'.');
    while (text.size() > point + 3 && text.endsWith(u'0'))
        text.chop(1);
    if (point < 2)
        text.prepend(QString(2 - point, u'0'));
    const bool negative = amount < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? u'-' + text : text;
}

QString formatMoney(double amount, int extra, const QString& currencySymbol) {
    return NumberText::fixDecimalSeparator(currencySymbol + formatAmount(amount, extra));
}

QString padLeft(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

} // namespace DisplayFormats
