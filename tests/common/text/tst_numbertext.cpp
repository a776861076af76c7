// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LocaleGuard.h"
#include "NumberText.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <random>

using namespace NumberText;
using namespace DisplayFormats;

// Each slot is a Qt Test case; a slot ending in _data fills the table of rows, and QTest runs the
// slot of the same name once per row.
class TestNumberText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseStoredNumber_data();
    void parseStoredNumber();
    void stripCurrencySymbol();
    void fixDecimalSeparator();
    void formatDuration_data();
    void formatDuration();
    void formatMoney_data();
    void formatMoney();
    void formatMoneyUnderCommaLocale();
    void fixedFormRoundsAsQtNumbers_data();
    void fixedFormRoundsAsQtNumbers();
    void timeOfDayRoundsToTheNearestMillisecond();
    void defaultNumberTextFollowsLocale();
    void invariantNumberText_data();
    void invariantNumberText();
};

// The same rows run under both locales, so a point reads as a decimal point whatever the locale
// is; only the two comma rows at the end depend on it.
void TestNumberText::parseStoredNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    for (const char* locale : {"en_GB", "de_DE"}) {
        // Each row is named "<locale> <name>", which keeps the names from the two passes of the
        // loop distinct.
        auto row = [&](const char* name, const char* text, double expected) {
            QTest::addRow("%s %s", locale, name)
                << QString::fromLatin1(locale) << QString::fromUtf8(text) << expected;
        };
        row("point", "0.05", 0.05);
        // Reading stops at the first character that cannot continue a number and keeps what came
        // before it: "12abc" gives 12, and text with no leading number gives 0.
        row("letters after digits", "12abc", 12);
        row("letters only", "abc", 0);
        row("empty", "", 0);
        // Blanks inside the number are skipped, so " 1 . 5e2 " reads as 1.5e2, which is 150.
        row("blanks inside with exponent", " 1 . 5e2 ", 150);
        row("whole number", "5400", 5400);
        row("negative with point", "-2.5", -2.5);
        row("lone minus", "-", 0);
        // Non-finite results read as 0, both for the words "inf" and "nan" and for 1.0e999, which
        // overflows a double.
        row("infinity word", "inf", 0);
        row("nan word", "nan", 0);
        row("overflowing exponent", "1.0e999", 0);
        // A trailing "e" with no exponent digits is dropped, and the number before it is kept.
        row("exponent without digits", "12.5e", 12.5);
    }
    QTest::addRow("de_DE comma") << "de_DE"
                                 << "0,05" << 0.05;
    // Under en_GB the comma ends the number after "0", so "0,05" reads as 0 and not as 5.
    QTest::addRow("en_GB comma stops the leading number") << "en_GB"
                                                          << "0,05" << 0.0;
}

void TestNumberText::parseStoredNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The row's locale is set for this scope, so the parse reads with that locale's decimal
    // separator.
    LocaleGuard guard(locale);
    QCOMPARE(::parseStoredNumber(text), expected);
}

void TestNumberText::stripCurrencySymbol() {
    // The symbol is removed wherever it appears, at the start or at both ends, and the rest reads
    // as a number.
    QCOMPARE(::stripCurrencySymbol(QStringLiteral("£1.50"), QStringLiteral("£")), 1.5);
    QCOMPARE(::stripCurrencySymbol(QStringLiteral("EUR 2.25 EUR"), QStringLiteral("EUR")), 2.25);
    // With no symbol given, the "$" stays in the text, the text no longer starts with a number,
    // and the result is 0.
    QCOMPARE(::stripCurrencySymbol(QStringLiteral("$3.5"), QString()), 0.0);
}

void TestNumberText::fixDecimalSeparator() {
    // Only the first comma becomes a point: "1,5,6" gives "1.5,6". Text that already has a point
    // is left as it is.
    QCOMPARE(::fixDecimalSeparator(QStringLiteral("1,5,6")), QStringLiteral("1.5,6"));
    QCOMPARE(::fixDecimalSeparator(QStringLiteral("1.5")), QStringLiteral("1.5"));
}

// Hours are not capped at two digits or at 24, and a fraction of a second is dropped, not rounded:
// 3599.9 shows 00:59:59 and not 01:00:00.
void TestNumberText::formatDuration_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "00:00:00";
    QTest::newRow("fraction dropped") << 3599.9 << "00:59:59";
    QTest::newRow("hundred hours") << 360000.0 << "100:00:00";
    QTest::newRow("unbounded hours") << 445445.0 << "123:44:05";
    QTest::newRow("forty minutes one") << 2401.0 << "00:40:01";
    // NaN shows as zero; a negative gets one leading minus before its magnitude, so 3661.5 is 1 h
    // 1 min 1 s.
    QTest::newRow("not a number") << std::nan("") << "00:00:00";
    QTest::newRow("negative") << -3661.5 << "-01:01:01";
    // 1e300 is clamped: 2500000000000 hours is 9e15 seconds.
    QTest::newRow("clamped far beyond any connection") << 1e300 << "2500000000000:00:00";
}

void TestNumberText::formatDuration() {
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QCOMPARE(::formatDuration(seconds), expected);
}

void TestNumberText::formatMoney_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << 1 << "£00.00";
    QTest::newRow("one and a half") << 1.5 << 1 << "£01.50";
    QTest::newRow("third decimal shown") << 0.035 << 1 << "£00.035";
    QTest::newRow("rounded at the last") << 12.3456 << 1 << "£12.346";
    QTest::newRow("large") << 1234.5 << 1 << "£1234.50";
    QTest::newRow("no extra") << 123.456 << 0 << "£123.46";
    QTest::newRow("two extra") << 0.0125 << 2 << "£00.0125";
    QTest::newRow("negative") << -1.5 << 0 << "£-01.50";
    QTest::newRow("infinite") << qInf() << 1 << "£00.00";
    // 0.125 is exact in binary and rounds its half up to .13. 2.675 is stored a little below the
    // half, so it rounds down.
    QTest::newRow("an exact half rounds up") << 0.125 << 0 << "£00.13";
    QTest::newRow("an exact half in the extra decimals") << 2.0625 << 1 << "£02.063";
    QTest::newRow("just below a half rounds down") << 2.675 << 0 << "£02.67";
    // Rounding 99.995 to cents carries into the integer part, giving 100.00.
    QTest::newRow("a half carried into the integer") << 99.995 << 0 << "£100.00";
    // -0.004 rounds to zero cents, so no minus shows. -0.005 rounds away from zero to a cent and
    // keeps its sign.
    QTest::newRow("minus sign only when a digit shows") << -0.004 << 0 << "£00.00";
    QTest::newRow("negative rounded away from zero") << -0.005 << 0 << "£-00.01";
    // The largest double is written with every integer digit, matching QString::number in 'f' form
    // with two decimals; with that many digits the two-digit padding does nothing.
    QTest::newRow("largest double, every digit")
        << 1.7976931348623157e308 << 0 << "£" + QString::number(1.7976931348623157e308, 'f', 2);
}

void TestNumberText::formatMoney() {
    QFETCH(double, amount);
    QFETCH(int, extra);
    QFETCH(QString, expected);
    QCOMPARE(::formatMoney(amount, extra, QStringLiteral("£")), expected);
}

void TestNumberText::formatMoneyUnderCommaLocale() {
    LocaleGuard guard(QStringLiteral("de_DE"));
    // A locale whose decimal separator is a comma still gets a point in money text.
    QCOMPARE(::formatMoney(1.5, 1, QStringLiteral("€")), QStringLiteral("€01.50"));
}

// Each row gives the count of decimals and the range of binary exponents passed to ldexp.
// Exponents from 40 to 80 give doubles with no fraction bits, so every decimal written is zero.
void TestNumberText::fixedFormRoundsAsQtNumbers_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("lowestExponent");
    QTest::addColumn<int>("highestExponent");
    QTest::newRow("money, cents and below") << 2 << -12 << 10;
    QTest::newRow("money, beyond 2^53") << 2 << 40 << 80;
    QTest::newRow("no decimals") << 0 << -4 << 60;
    QTest::newRow("many decimals") << 12 << -30 << 30;
}

// The fixed forms write the digits QString::number writes, including the
// values exactly half-way between two results (binary fractions), which a
// plain shortest-correct rounding would send to even.
void TestNumberText::fixedFormRoundsAsQtNumbers() {
    QFETCH(int, decimals);
    QFETCH(int, lowestExponent);
    QFETCH(int, highestExponent);
    // The seed comes from the row, so each row draws the same values on every run.
    std::mt19937_64 random(decimals * 1000 + lowestExponent);
    std::uniform_int_distribution<int> exponent(lowestExponent, highestExponent);
    for (int i = 0; i < 20000; ++i) {
        // Every other value a binary fraction with few digits: the halves.
        const double mantissa = i % 2 ? double(random() % 100000) / 1000.0 : double(random() % 64);
        // Every value whose i is a multiple of three is made negative.
        const double value = std::ldexp(mantissa, exponent(random)) * (i % 3 ? 1 : -1);
        char text[kMaxFixedBytes + 1 + 1];
        // writeFixed returns the end of what it wrote into text, so the length is that end minus
        // text and no terminator is needed.
        const QString written =
            QString::fromLatin1(text, writeFixed(text, value, 1, decimals, 0, ".") - text);
        // The magnitude is formatted first, and a minus is added only when a nonzero digit shows,
        // so a negative that rounds to all zeros is expected without a sign.
        QString expected = QString::number(std::fabs(value), 'f', decimals);
        if (value < 0 && expected.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            expected.prepend(u'-');
        QCOMPARE(written, expected);
    }
}

// A day number's time of day is rounded to the nearest millisecond, a half
// up, as std::llround rounds it, also for fractions a hair off a half.
void TestNumberText::timeOfDayRoundsToTheNearestMillisecond() {
    std::mt19937_64 random(17);
    // The range includes negative day numbers, where the fraction must come from floor and not
    // from truncation.
    std::uniform_real_distribution<double> days(-1000.0, 80000.0);
    std::uniform_int_distribution<int> milliseconds(0, 86399999);
    for (int i = 0; i < 200000; ++i) {
        double day = days(random);
        // Every other one on a half millisecond, or the doubles either side.
        if (i % 2) {
            // A day holds 86,400,000 ms, so adding (ms + 0.5) / 86400000 to the whole day puts the
            // value on a half millisecond. When i % 3 is 1 the value steps to the next double
            // below it, and when i % 3 is 2 to the next double above it.
            day = std::floor(day) + (milliseconds(random) + 0.5) / 86400000.0;
            if (i % 3)
                day = std::nextafter(day, i % 3 == 1 ? -1e9 : 1e9);
        }
        const double fraction = day - std::floor(day);
        // The fraction is never negative, so llround's half-away-from-zero is half up. The cap
        // keeps a fraction just under 1 from rounding to 86,400,000, which is a whole day.
        const int expected = std::min(int(std::llround(fraction * 86400000.0)), 86399999);
        QCOMPARE(DayNumber::msecsOfDay(day), expected);
    }
    // floor(-1e-20) is -1, and the fraction 1 - 1e-20 is 1.0 as a double. Scaled, that gives
    // 86,400,000, which the cap brings down to 86,399,999.
    QCOMPARE(DayNumber::msecsOfDay(-1e-20), 86399999);
    QCOMPARE(DayNumber::msecsOfDay(qInf()), 0);
}

void TestNumberText::defaultNumberTextFollowsLocale() {
    {
        LocaleGuard guard(QStringLiteral("de_DE"));
        QCOMPARE(defaultNumberText(0.05), QStringLiteral("0,05"));
        // Neither locale adds group separators: 12345.5 shows as "12345,5".
        QCOMPARE(defaultNumberText(12345.5), QStringLiteral("12345,5"));
    }
    LocaleGuard guard(QStringLiteral("en_GB"));
    QCOMPARE(defaultNumberText(0.05), QStringLiteral("0.05"));
    QCOMPARE(defaultNumberText(5400), QStringLiteral("5400"));
}

// The test runs under de_DE, so these rows show that the text uses a point anyway, never uses an
// exponent and gives the shortest digits that read back as the same double. Negative zero and NaN
// both give "0".
void TestNumberText::invariantNumberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 2422.0 << "2422";
    QTest::newRow("fraction") << 2422.5 << "2422.5";
    QTest::newRow("small") << 0.83 << "0.83";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("large, no exponent") << 1.0e9 << "1000000000";
    QTest::newRow("more than six decimals") << 1700.123456789 << "1700.123456789";
    QTest::newRow("below a millionth") << 1e-7 << "0.0000001";
    QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("1e20 in full") << 1e20 << "100000000000000000000";
    QTest::newRow("negative fraction") << -2.5e-3 << "-0.0025";
    QTest::newRow("not finite") << qQNaN() << "0";
}

void TestNumberText::invariantNumberText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    LocaleGuard guard(QStringLiteral("de_DE"));
    QCOMPARE(::invariantNumberText(value), expected);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
