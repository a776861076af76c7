// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredForms.h"

#include "NumberText.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace StoredForms {

namespace {

// Pairs an empty value with the error number, the only form in which this file returns a failure,
// so a caller finds the reason in error whenever value is empty.
Conversion failed(int error) {
    return Conversion{std::nullopt, error};
}

// Trims surrounding blanks, then parses with the user's default QLocale, so the decimal separator
// is the user's. A failed parse gives nullopt, never a number. A parsed value goes through
// NumberText::finiteOrZero before it is returned.
std::optional<double> localeNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return NumberText::finiteOrZero(value);
}

} // namespace

Conversion toInteger16(double number) {
    const double rounded = std::nearbyint(number); // the default rounding mode: halves to even
    // Checked after rounding and on the rounded value: 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and fails with kErrOverflow. NaN and infinities fail the isfinite
    // test.
    if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767)
        return failed(kErrOverflow);
    return Conversion{rounded, 0};
}

Conversion integer(const QString& text) {
    // The lenient parse always yields a double, so this form can fail with kErrOverflow but never
    // with kErrTypeMismatch.
    return toInteger16(NumberText::parseStoredNumber(text));
}

bool flag(const QString& text) {
    return NumberText::parseStoredNumber(text) != 0;
}

Conversion flagText(const QString& text) {
    // The words are compared untrimmed, so " true" does not match here; it falls through to the
    // number parse, fails there, and gives kErrTypeMismatch.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return Conversion{1, 0};
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return Conversion{0, 0};
    const auto number = localeNumber(text);
    if (!number)
        return failed(kErrTypeMismatch);
    // Any non-zero number is on: "-2" gives 1, "0" gives 0.
    return Conversion{*number != 0 ? 1.0 : 0.0, 0};
}

Conversion integerText(const QString& text) {
    const auto number = localeNumber(text);
    if (!number)
        return failed(kErrTypeMismatch);
    // A text that is not a number gives kErrTypeMismatch, and a number outside the 16-bit range
    // gives kErrOverflow: "40000" parses but fails in toInteger16.
    return toInteger16(*number);
}

Conversion numberText(const QString& text) {
    const auto number = localeNumber(text);
    if (!number)
        return failed(kErrTypeMismatch);
    return Conversion{*number, 0};
}

QString errorDescription(int error) {
    switch (error) {
    case kErrOverflow:
        return QCoreApplication::translate("StoredForms", "Overflow");
    case kErrTypeMismatch:
        return QCoreApplication::translate("StoredForms", "Type mismatch");
    // Any other number is shown as is: 53 gives "Error 53".
    default:
        return QCoreApplication::translate("StoredForms", "Error %1").arg(error);
    }
}

} // namespace StoredForms
