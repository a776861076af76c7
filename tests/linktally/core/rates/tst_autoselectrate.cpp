// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSelectRate.h"

#include <QTest>

namespace {

// Rate 1's rule never holds (no weekday is 0), so a result of 1 means "no
// rule held".
std::array<ChargeRate, 5> rulesWith(const QList<double>& rule2, const QList<double>& rule3) {
    // Every rate starts with zero days and hours, so any rate left unset never holds, just like
    // rate 1.
    std::array<ChargeRate, 5> rates;
    for (ChargeRate& rate : rates)
        rate = ChargeRate{QStringLiteral("x"), 0, 0, 0, 0, 0};
    const auto set = [](ChargeRate& rate, const QList<double>& rule) {
        // An empty list (or any size but four) leaves the rate unset, which disables it; an empty
        // rule3 makes rate 3 unreachable.
        if (rule.size() != 4)
            return;
        rate.fromDay = rule[0];
        rate.toDay = rule[1];
        rate.beforeHour = rule[2];
        rate.afterHour = rule[3];
    };
    set(rates[1], rule2);
    set(rates[2], rule3);
    return rates;
}

} // namespace

class TestAutoSelectRate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultRules_data();
    void defaultRules();
    void rules_data();
    void rules();
};

void TestAutoSelectRate::defaultRules_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("rate");

    const QDate monday(2025, 12, 8);
    // By default weekday daytime is rate 1, weekday evening and night rate 2, and the weekend rate
    // 3. 17:59:59 is still daytime.
    QTest::newRow("Monday 17:59") << QDateTime(monday, QTime(17, 59, 59)) << 1;
    QTest::newRow("Monday 18:00") << QDateTime(monday, QTime(18, 0)) << 2;
    QTest::newRow("Monday 07:59") << QDateTime(monday, QTime(7, 59)) << 2;
    QTest::newRow("Monday 08:00") << QDateTime(monday, QTime(8, 0)) << 1;
    QTest::newRow("Saturday 10:00") << QDateTime(monday.addDays(5), QTime(10, 0)) << 3;
    QTest::newRow("Sunday 23:59") << QDateTime(monday.addDays(6), QTime(23, 59)) << 3;
}

void TestAutoSelectRate::defaultRules() {
    QFETCH(QDateTime, moment);
    QFETCH(int, rate);
    // This overload takes the weekday and the hour from the date and time.
    QCOMPARE(autoSelectRate(ProfileSettings::defaultChargeRates(), moment), rate);
}

void TestAutoSelectRate::rules_data() {
    QTest::addColumn<QList<double>>("rule2"); // fromDay, toDay, beforeHour, afterHour
    QTest::addColumn<QList<double>>("rule3");
    // Weekdays run 1 for Monday to 7 for Sunday.
    QTest::addColumn<int>("weekday");
    QTest::addColumn<double>("hour");
    QTest::addColumn<int>("rate");

    // A fromDay above toDay wraps past the week's end: Friday to Monday holds, Tuesday to Thursday
    // falls back to rate 1. Equal hour bounds of 0 cover the whole day.
    const QList<double> fridayToMonday{5, 1, 0, 0};
    QTest::newRow("wrapped days: Friday") << fridayToMonday << QList<double>{} << 5 << 12.0 << 2;
    QTest::newRow("wrapped days: Sunday") << fridayToMonday << QList<double>{} << 7 << 12.0 << 2;
    QTest::newRow("wrapped days: Monday") << fridayToMonday << QList<double>{} << 1 << 12.0 << 2;
    QTest::newRow("wrapped days: Tuesday") << fridayToMonday << QList<double>{} << 2 << 12.0 << 1;
    QTest::newRow("wrapped days: Thursday") << fridayToMonday << QList<double>{} << 4 << 12.0 << 1;

    // A beforeHour below afterHour holds before 08:00 or from 18:00 on, across midnight: 07:59 and
    // 00:00 hold, 08:00 and 17:59 do not.
    const QList<double> night{1, 7, 8, 18};
    QTest::newRow("across midnight: 07:59") << night << QList<double>{} << 3 << 7 + 59 / 60.0 << 2;
    QTest::newRow("across midnight: 08:00") << night << QList<double>{} << 3 << 8.0 << 1;
    QTest::newRow("across midnight: 17:59") << night << QList<double>{} << 3 << 17 + 59 / 60.0 << 1;
    QTest::newRow("across midnight: 18:00") << night << QList<double>{} << 3 << 18.0 << 2;
    QTest::newRow("across midnight: 00:00") << night << QList<double>{} << 3 << 0.0 << 2;

    // Equal hour bounds hold around the clock, whatever their value.
    QTest::newRow("equal bounds: all day at 03:00")
        << QList<double>{1, 7, 13, 13} << QList<double>{} << 2 << 3.0 << 2;
    QTest::newRow("equal bounds: all day at 23:59")
        << QList<double>{1, 7, 13, 13} << QList<double>{} << 2 << 23.99 << 2;

    // A fractional bound is exclusive: 07:29 (7.483) holds, 07:30 (7.5) already gives rate 1.
    const QList<double> beforeHalfSeven{1, 7, 7.5, 0};
    QTest::newRow("fractional bound: 07:29")
        << beforeHalfSeven << QList<double>{} << 1 << 7 + 29 / 60.0 << 2;
    QTest::newRow("fractional bound: 07:30") << beforeHalfSeven << QList<double>{} << 1 << 7.5 << 1;

    const QList<double> always{1, 7, 0, 0};
    // Saturday matches both rules, and the earlier rate, 2, is chosen.
    QTest::newRow("first match wins") << QList<double>{6, 7, 0, 0} << always << 6 << 10.0 << 2;
    QTest::newRow("later rule when the first does not hold")
        << QList<double>{6, 7, 0, 0} << always << 2 << 10.0 << 3;
    // Both rules cover only Saturday, so on Tuesday none holds and rate 1 results.
    QTest::newRow("none holds: rate 1")
        << QList<double>{6, 6, 0, 0} << QList<double>{6, 6, 0, 0} << 2 << 10.0 << 1;
}

void TestAutoSelectRate::rules() {
    QFETCH(QList<double>, rule2);
    QFETCH(QList<double>, rule3);
    QFETCH(int, weekday);
    QFETCH(double, hour);
    QFETCH(int, rate);
    // This overload takes the weekday and a fractional hour directly.
    QCOMPARE(autoSelectRate(rulesWith(rule2, rule3), weekday, hour), rate);
}

QTEST_GUILESS_MAIN(TestAutoSelectRate)
#include "tst_autoselectrate.moc"
