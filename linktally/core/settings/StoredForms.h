// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How stored setting texts turn into values. The lenient forms never fail;
// the direct conversions fail (no value) on a text that is not a number or
// truth value, and the caller reports that as a load error.
namespace StoredForms {

inline constexpr int kErrOverflow = 6;
inline constexpr int kErrTypeMismatch = 13;

struct Conversion {
    std::optional<double> value;
    int error = 0; // kErrTypeMismatch or kErrOverflow when value is empty
};

// Rounds to the nearest whole number, halves to the even neighbour, and
// checks the 16-bit range.
Conversion toInteger16(double number);

// integer: parseStoredNumber, then rounded to a 16-bit integer.
Conversion integer(const QString& text);
// flag: any non-zero parseStoredNumber is on.
bool flag(const QString& text);
// flag (text): "True"/"False" in any letter case, or a number (non-zero on).
Conversion flagText(const QString& text);
// integer (text): the text converted directly by the user's locale.
Conversion integerText(const QString& text);
// number (text): the text converted directly by the user's locale.
Conversion numberText(const QString& text);

QString errorDescription(int error);

} // namespace StoredForms
