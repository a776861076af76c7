// SPDX-License-Identifier: GPL-3.0-or-later
#include "HourBox.h"

#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr double kLastHour = 23;

// A number as it is being typed: perhaps a minus sign, digits, at most one
// decimal point (the user's or ".") with or without digits after it yet.
bool isNumberBeingTyped(const QString& text) {
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression typing(QStringLiteral("^-?[0-9]*((\\.|%1)[0-9]*)?$").arg(point));
    return typing.match(text).hasMatch();
}

} // namespace

HourBox::HourBox(QWidget* parent)
    : QLineEdit(QStringLiteral("0"), parent) {
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, &HourBox::keepAnHour);
}

QString HourBox::hourText(const QString& typed) {
    if (typed.isEmpty())
        return typed;
    const double hour = NumberText::parseStoredNumber(typed);
    if (hour > kLastHour)
        return QStringLiteral("23");
    if (hour < 0)
        return QStringLiteral("0");
    return isNumberBeingTyped(typed) ? typed : NumberText::defaultNumberText(hour);
}

void HourBox::keepAnHour(const QString& typed) {
    const QString shown = hourText(typed);
    if (shown != typed)
        setText(shown);
}
