// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <iterator>

namespace NumberText {

// NaN and both infinities become 0, so none of the texts or values below can carry them on.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

namespace {

// Only these four characters count as blanks; any other space character, a non-breaking one for
// example, stays and ends the number.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Appends the digits starting at i to out; returns how many were taken.
int takeDigits(const QString& s, qsizetype& i, QString& out) {
    // Only the ASCII digits 0 to 9 are taken; i is left on the first other character, so the
    // caller goes on from there.
    int taken = 0;
    while (i < s.size() && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') {
        out += s.at(i++);
        ++taken;
    }
    return taken;
}

} // namespace

double leadingNumber(const QString& text) {
    // Blanks are dropped before reading, so "1 234.5" reads as 1234.5 and "- 3" as -3.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s += c;

    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        number += s.at(i++);
    int digits = takeDigits(s, i, number);
    // Digits on either side of the point count, so "-.5" reads as -0.5 and "7." as 7.
    if (i < s.size() && s.at(i) == u'.') {
        number += u'.';
        ++i;
        digits += takeDigits(s, i, number);
    }
    // A sign or a point with no digit at all, or text that starts with neither, gives 0.
    if (digits == 0)
        return 0.0;

    // A 'd' or 'D' exponent letter is written as "e" so that the C locale can read it: "1.5d3"
    // reads as 1500.
    if (i < s.size() &&
        (s.at(i) == u'e' || s.at(i) == u'E' || s.at(i) == u'd' || s.at(i) == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exponent += s.at(j++);
        // An exponent without digits is left off, so "2e" and "2e+" read as 2.
        if (takeDigits(s, j, exponent) > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? finiteOrZero(value) : 0.0;
}

double parseStoredNumber(const QString& value) {
    // Any point sends the text to leadingNumber and not to the locale, so "1.234" reads as 1.234
    // even in a locale that groups thousands with a point.
    if (value.contains(u'.'))
        return leadingNumber(value);
    if (value.isEmpty())
        return 0.0;
    bool ok = false;
    // The user's locale reads the trimmed text: "1,5" reads as 1.5 where the comma is the decimal
    // separator.
    const double localeValue = QLocale().toDouble(value.trimmed(), &ok);
    if (ok && std::isfinite(localeValue))
        return localeValue;
    // Text the locale rejects falls back to its leading number: "12abc" reads as 12.
    return leadingNumber(value);
}

double stripCurrencySymbol(const QString& text, const QString& currencySymbol) {
    QString rest = text;
    if (!currencySymbol.isEmpty())
        rest.remove(currencySymbol);
    return parseStoredNumber(rest);
}

QString fixDecimalSeparator(const QString& text) {
    QString fixed = text;
    // Only the first comma is replaced; "1,234,5" becomes "1.234,5".
    const qsizetype comma = fixed.indexOf(u',');
    if (comma >= 0)
        fixed[comma] = u'.';
    return fixed;
}

QString defaultNumberText(double value) {
    QLocale locale = QLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide a double's last binary error: 0.1 + 0.2 shows as 0.3.
    return locale.toString(finiteOrZero(value), 'g', 15);
}

char* writeInvariantNumber(char* to, double value) {
    value = finiteOrZero(value);
    // The early return keeps -0 from being written as "-0", which to_chars would write.
    if (value == 0) { // -0 too
        *to++ = '0';
        return to;
    }
    // The longest: 309 digits of the largest double, 326 characters of the
    // smallest ("0." and 323 zeros before its digit), and a sign.
    return std::to_chars(to, to + kMaxInvariantNumberBytes, value, std::chars_format::fixed).ptr;
}

QString invariantNumberText(double value) {
    char text[kMaxInvariantNumberBytes];
    return QString::fromLatin1(text, writeInvariantNumber(text, value) - text);
}

} // namespace NumberText
