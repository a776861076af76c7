// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The lenient number reading and the number texts that both programs share.
// Stored settings, typed amounts and log fields all pass through here, so
// none of these ever fails or yields a number that is not finite.
namespace NumberText {

// Reads a stored or typed number: a text with a point reads by its leading
// number with "." as decimal point (blanks ignored), an empty text is 0, any
// other text goes through the user's locale and falls back to the leading
// number. Never fails; a result that is not finite reads as 0.
double parseStoredNumber(const QString& value);

// The leading number of a text with "." as decimal point: sign, digits, one
// point, an exponent, up to the first character that can't continue it.
// Blanks, tabs and line breaks anywhere are ignored. No number gives 0.
double leadingNumber(const QString& text);

// Removes every occurrence of the currency symbol, then parseStoredNumber.
double stripCurrencySymbol(const QString& text, const QString& currencySymbol);

// The first comma of the text becomes a point.
QString fixDecimalSeparator(const QString& text);

// A number in the system's default text form: up to 15 significant digits,
// the user's decimal separator, no group separators.
QString defaultNumberText(double value);

// A number with "." as decimal separator whatever the locale, no group
// separators, no exponent: the form of numbers in the log file. It is the
// shortest such text that reads back as the same double (1700.123456789,
// 0.0000001); whole numbers are written in full, with the digits of the
// double itself (1e20 as 100000000000000000000). A value that is not
// finite gives "0", and so does -0.
QString invariantNumberText(double value);
// The same text as bytes from `to` on (at most kMaxInvariantNumberBytes);
// returns where it stopped.
inline constexpr int kMaxInvariantNumberBytes = 340;
char* writeInvariantNumber(char* to, double value);

// Replaces a value that is not finite by 0.
double finiteOrZero(double value);

} // namespace NumberText
