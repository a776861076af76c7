// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsSchema.h"

#include "NumberText.h"

#include <cmath>

namespace SettingsSchema {

// AsMoney forces a point as the decimal separator. AsWholeDay rounds, so 12.5 becomes "13". Every
// other form uses the default number text.
QString storedText(const Setting& setting, double value) {
    switch (setting.stored) {
    case StoredForm::AsMoney:
        return NumberText::fixDecimalSeparator(NumberText::defaultNumberText(value));
    case StoredForm::AsWholeDay:
        return QString::number(qint64(std::round(NumberText::finiteOrZero(value))));
    default:
        return NumberText::defaultNumberText(value);
    }
}

// Only AsTrueFalse writes words; every other form writes "-1" or "0".
QString storedText(const Setting& setting, bool on) {
    if (setting.stored == StoredForm::AsTrueFalse)
        return on ? QStringLiteral("True") : QStringLiteral("False");
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// The form is ignored; the number is always written as plain decimal.
QString storedText(const Setting&, int value) {
    return QString::number(value);
}

QString storedText(const Setting&, const QString& text) {
    return text;
}

} // namespace SettingsSchema
