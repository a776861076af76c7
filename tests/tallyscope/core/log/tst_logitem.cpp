// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogItem.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

namespace {

// The correctly rounded value of a finite decimal, as the standard library reads it.
std::optional<double> exactly(const QByteArray& text) {
    // Reads with from_chars in its default general format, so a leading minus, a missing digit on
    // either side of the point and an exponent are accepted, but a plus sign or blanks are not;
    // the random items below use only forms it accepts.
    double value = 0;
    const auto [end, error] = std::from_chars(text.constData(), text.constEnd(), value);
    // Any unread tail, range error or infinite result gives nullopt, so the random test fails on
    // it instead of comparing.
    if (error != std::errc() || end != text.constEnd() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Compares the bit patterns rather than using ==, so 0.0 and -0.0 differ and a result one unit off
// in the last place fails.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TestLogItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void decimalsOfAnyLengthReadCorrectlyRounded();
    void datesAndTimes_data();
    void datesAndTimes();
};

// Each row gives the text, whether LogItem::number must accept it, and the exact double it must
// give; the value is ignored for rejected rows.
void TestLogItem::numbers_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << QByteArray("3396") << true << 3396.0;
    QTest::newRow("one decimal") << QByteArray("4921.6") << true << 4921.6;
    QTest::newRow("cost") << QByteArray("1.53283") << true << 1.53283;
    QTest::newRow("eight digits") << QByteArray("12345678") << true << 12345678.0;
    QTest::newRow("eight with a point") << QByteArray("1234.567") << true << 1234.567;
    QTest::newRow("nine characters") << QByteArray("12345.678") << true << 12345.678;
    QTest::newRow("negative") << QByteArray("-2422.5") << true << -2422.5;
    // The bit comparison makes this row check that the minus sign survives on zero.
    QTest::newRow("negative zero") << QByteArray("-0.000") << true << -0.0;
    QTest::newRow("point first") << QByteArray(".8300") << true << 0.83;
    QTest::newRow("point last") << QByteArray("1234.") << true << 1234.0;
    QTest::newRow("short") << QByteArray("0.5") << true << 0.5;
    QTest::newRow("plus sign") << QByteArray("+12.50") << true << 12.5;
    QTest::newRow("blanks around") << QByteArray(" 12.50\t") << true << 12.5;
    QTest::newRow("exponent") << QByteArray("1e3") << true << 1000.0;
    QTest::newRow("exponent, eight characters") << QByteArray("1.5e+003") << true << 1500.0;
    QTest::newRow("sixteen digits") << QByteArray("1234567890.123456") << true << 1234567890.123456;
    QTest::newRow("two points") << QByteArray("12.34.5") << false << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << false << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0.0;
    QTest::newRow("blank inside") << QByteArray("12 34") << false << 0.0;
    QTest::newRow("letter inside") << QByteArray("12a4.5") << false << 0.0;
    QTest::newRow("colon, next to the digits") << QByteArray("12:4.5") << false << 0.0;
    QTest::newRow("slash, before the digits") << QByteArray("1/34.5") << false << 0.0;
    QTest::newRow("two signs") << QByteArray("--1234") << false << 0.0;
    QTest::newRow("sign after digits") << QByteArray("1234-") << false << 0.0;
    // 1e999 exceeds the double range, so it must be rejected rather than read as infinity.
    QTest::newRow("infinite") << QByteArray("1e999") << false << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0;
}

void TestLogItem::numbers() {
    QFETCH(QByteArray, item);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> read = LogItem::number(item);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QVERIFY2(sameBits(*read, value), qPrintable(QString::number(*read, 'g', 17)));
}

// Every length and place of the point the fast ways take, and the lengths beyond them.
void TestLogItem::decimalsOfAnyLengthReadCorrectlyRounded() {
    // The fixed seed makes every run generate the same 200000 items, so a failing item can be
    // reproduced.
    std::mt19937 random(11);
    for (int n = 0; n < 200'000; ++n) {
        // From 1 to 15 digits, so there is always at least one digit.
        const int digits = int(random() % 15) + 1;
        QByteArray item;
        if (random() % 4 == 0)
            item += '-';
        for (int k = 0; k < digits; ++k)
            item += char('0' + random() % 10);
        // Ranges from -1 to digits: 0 puts the point before the first digit and digits puts it
        // after the last; for "-472" with point 1 the insert index is 4 - 3 + 1 = 2, giving
        // "-4.72", because the offset skips the optional sign.
        const int point = int(random() % (digits + 2)) - 1; // -1: no point
        if (point >= 0)
            item.insert(item.size() - digits + point, '.');
        const std::optional<double> read = LogItem::number(item);
        const std::optional<double> expected = exactly(item);
        // The item is printed on failure.
        QVERIFY2(read && expected && sameBits(*read, *expected), item.constData());
    }
}

void TestLogItem::datesAndTimes_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("seconds"); // since 1899-12-30 00:00:00
    constexpr double kDay = 86400;
    QTest::newRow("midnight") << QByteArray("00:00:00") << true << 0.0;
    // 14 * 3600 + 5 * 60 + 9 = 50709; a time alone counts from day 0.
    QTest::newRow("time") << QByteArray("14:05:09") << true << 50709.0;
    QTest::newRow("last second") << QByteArray("23:59:59") << true << 86399.0;
    // 36526 days reach 2000-01-01, then 31 + 29 + 14 more reach March 15, so 36600.
    QTest::newRow("date") << QByteArray("2000-03-15") << true << 36600 * kDay;
    // Two blanks between the date and the time are accepted.
    QTest::newRow("date and time")
        << QByteArray("2000-03-15  23:59:59") << true << 36600 * kDay + 86399;
    QTest::newRow("blanks around a time") << QByteArray(" 14:05:09 ") << true << 50709.0;
    QTest::newRow("hour 24") << QByteArray("24:00:00") << false << 0.0;
    QTest::newRow("minute 60") << QByteArray("12:60:00") << false << 0.0;
    QTest::newRow("second 60") << QByteArray("12:00:60") << false << 0.0;
    QTest::newRow("letter for a digit") << QByteArray("12:0a:00") << false << 0.0;
    QTest::newRow("colon for a digit") << QByteArray("12:::00") << false << 0.0;
    QTest::newRow("points for colons") << QByteArray("12.05.09") << false << 0.0;
    QTest::newRow("colon moved") << QByteArray("1:205:09") << false << 0.0;
    // A byte outside ASCII in a digit place must be rejected.
    QTest::newRow("byte above a digit") << QByteArray("1\xB2:05:09") << false << 0.0;
    QTest::newRow("bad time after a date") << QByteArray("2000-03-15 14:05:9x") << false << 0.0;
}

void TestLogItem::datesAndTimes() {
    QFETCH(QByteArray, item);
    QFETCH(bool, valid);
    QFETCH(double, seconds);
    const std::optional<double> read = LogItem::dayNumber(item);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(qRound64(*read * 86400), qRound64(seconds));
}

// Builds a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLogItem)

#include "tst_logitem.moc"
