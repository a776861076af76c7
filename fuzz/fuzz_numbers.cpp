// SPDX-License-Identifier: GPL-3.0-or-later
// The number readings of stored settings and the texts made from numbers.
// Byte 0 picks the user's locale, byte 1 the optional decimals of money;
// the rest is the text read. Bytes 2..9 also serve as a raw double, so the
// display forms meet NaN, infinities and extreme values directly.

#include "DisplayFormats.h"
#include "FuzzInput.h"
#include "NumberText.h"
#include "StoredForms.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

const QLocale::Language kLanguages[] = {QLocale::C, QLocale::English, QLocale::German,
                                        QLocale::French, QLocale::Arabic};
const QLocale::Territory kTerritories[] = {QLocale::AnyTerritory, QLocale::UnitedKingdom,
                                           QLocale::Germany, QLocale::France, QLocale::Egypt};

void useLocale(uint8_t pick) {
    static int current = -1;
    const int index = pick % int(std::size(kLanguages));
    if (index == current)
        return;
    QLocale::setDefault(QLocale(kLanguages[index], kTerritories[index]));
    current = index;
}

bool nearlyEqual(double a, double b, double absolute) {
    return std::fabs(a - b) <= absolute + std::fabs(b) * 1e-14;
}

void checkText(const QString& text, const char* what) {
    FuzzInput::check(!text.contains(u"nan", Qt::CaseInsensitive) &&
                         !text.contains(u"inf", Qt::CaseInsensitive),
                     what);
}

void checkConversion(const StoredForms::Conversion& c, const char* what) {
    if (c.value)
        FuzzInput::check(std::isfinite(*c.value) && c.error == 0, what);
    else
        FuzzInput::check(
            c.error == StoredForms::kErrOverflow || c.error == StoredForms::kErrTypeMismatch, what);
}

void checkInteger(const StoredForms::Conversion& c) {
    checkConversion(c, "integer conversion");
    if (c.value)
        FuzzInput::check(*c.value == std::trunc(*c.value) && *c.value >= -32768 &&
                             *c.value <= 32767,
                         "integer outside the 16-bit range");
}

// Every text made from a number, for any double at all.
void checkDisplayForms(double value, int extra) {
    const QString money = DisplayFormats::formatMoney(value, extra, QStringLiteral("£"));
    const QString amount = DisplayFormats::formatAmount(value, extra);
    const QString duration = DisplayFormats::formatDuration(value);
    const QString stored = NumberText::defaultNumberText(value);
    const QString logged = NumberText::invariantNumberText(value);
    checkText(money, "FormatMoney");
    checkText(amount, "FormatAmount");
    checkText(duration, "FormatDuration");
    checkText(stored, "DefaultNumberText");
    checkText(logged, "InvariantNumberText");

    static const QRegularExpression durationForm(QStringLiteral("^-?\\d{2,}:[0-5]\\d:[0-5]\\d$"));
    FuzzInput::check(durationForm.match(duration).hasMatch(), "FormatDuration form");
    FuzzInput::check(money == u'£' + amount, "FormatMoney is the symbol and the amount");
    if (!std::isfinite(value))
        return;

    // What is written reads back as the value: the log's form exactly, the
    // money form to its decimals, the stored form exactly enough for 15 digits.
    FuzzInput::check(NumberText::leadingNumber(logged) == value, "log number read back");
    FuzzInput::check(!logged.contains(u'e') && !logged.contains(u'E'),
                     "log number has an exponent");
    FuzzInput::check(nearlyEqual(NumberText::leadingNumber(amount), value, 0.005),
                     "amount read back");
    // Qt itself can't read some locales' exponent forms (Arabic): only what
    // the locale reads back is required of the stored reading.
    bool localeReadsIt = false;
    QLocale().toDouble(stored, &localeReadsIt);
    if (localeReadsIt)
        FuzzInput::check(nearlyEqual(NumberText::parseStoredNumber(stored), value, 0),
                         "stored number read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    useLocale(data[0]);
    const int extra = data[1] % 14;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const double stored = NumberText::parseStoredNumber(text);
    const double leading = NumberText::leadingNumber(text);
    const double stripped = NumberText::stripCurrencySymbol(text, QStringLiteral("£"));
    FuzzInput::check(std::isfinite(stored), "ParseStoredNumber not finite");
    FuzzInput::check(std::isfinite(leading), "LeadingNumber not finite");
    FuzzInput::check(std::isfinite(stripped), "StripCurrencySymbol not finite");

    checkInteger(StoredForms::integer(text));
    checkInteger(StoredForms::integerText(text));
    checkConversion(StoredForms::numberText(text), "number conversion");
    checkConversion(StoredForms::flagText(text), "flag conversion");
    StoredForms::flag(text);

    checkDisplayForms(stored, extra);
    checkDisplayForms(leading, extra);
    if (size >= 10) {
        double raw = 0;
        std::memcpy(&raw, data + 2, sizeof raw);
        checkDisplayForms(raw, extra);
        checkInteger(StoredForms::toInteger16(raw));
    }
    return 0;
}
