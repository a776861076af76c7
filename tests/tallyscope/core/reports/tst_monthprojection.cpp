// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthProjection.h"

#include <QTest>

using Usage = MonthProjection::Usage;
// Registers Usage with Qt's meta-type system, which QTest::addColumn<QList<Usage>> and QFETCH need
// in order to store and fetch the usages column.
Q_DECLARE_METATYPE(Usage)

namespace {

// UTC, so that no change of clocks moves the month's length.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

class TestMonthProjection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projection_data();
    void projection();
};

// Each row gives the usages (start, seconds, cost), the moment "now", the free hours and the
// expected figures. A projection scales the figure so far by the month's length over the time
// gone, so 15 of April's 30 days turn 2.5 into 5.0.
void TestMonthProjection::projection_data() {
    QTest::addColumn<QList<Usage>>("usages");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("freeHours");
    QTest::addColumn<double>("costSoFar");
    QTest::addColumn<double>("secondsSoFar");
    QTest::addColumn<double>("projectedCost");
    QTest::addColumn<double>("projectedSeconds");
    QTest::addColumn<QDateTime>("runsOut"); // invalid: they don't

    // A default QDateTime is invalid. It means no run-out, and it equals what projection() makes
    // of an empty freeTimeRunsOut.
    const QDateTime never;
    // With no usages every figure is zero, and even ten free hours give no run-out date.
    QTest::newRow("no dials") << QList<Usage>{} << at(2024, 4, 16) << 10.0 << 0.0 << 0.0 << 0.0
                              << 0.0 << never;

    // April has 30 days: on the 16th at midnight half of it is gone.
    const QList<Usage> april = {{at(2024, 3, 31, 23), 9999, 99},
                                {at(2024, 4, 2, 10), 3600, 1.25},
                                {at(2024, 4, 9, 20), 3600, 1.25},
                                {at(2024, 5, 1), 9999, 99}};
    // Only the two April dials count: 2 × 3600 s = 7200 s and 2 × 1.25 = 2.5. The 99-cost entries
    // at 31 March 23:00 and 1 May fall outside the month. With 0 free hours no run-out date is
    // given.
    QTest::newRow("mid-month, other months left out")
        << april << at(2024, 4, 16) << 0.0 << 2.5 << 7200.0 << 5.0 << 14400.0 << never;
    // Ten free hours exceed the 4 projected hours (14400 s), so the free time lasts the month.
    QTest::newRow("free hours last beyond the month")
        << april << at(2024, 4, 16) << 10.0 << 2.5 << 7200.0 << 5.0 << 14400.0 << never;
    // 2 hours in 15 days: the third hour is used 7.5 days on.
    QTest::newRow("free hours run out at the pace")
        << april << at(2024, 4, 16) << 3.0 << 2.5 << 7200.0 << 5.0 << 14400.0
        << at(2024, 4, 23, 12);
    // With 1.5 free hours, the first dial uses one hour and the second, begun 9 April 20:00, uses
    // the last half hour by 20:30. A run-out inside a recorded dial can lie before "now".
    QTest::newRow("free hours already used up: during the second dial")
        << april << at(2024, 4, 16) << 1.5 << 2.5 << 7200.0 << 5.0 << 14400.0
        << at(2024, 4, 9, 20, 30);

    // Six hours into the month count as a day: a day's pace, not a month's.
    QTest::newRow("start of the month")
        << QList<Usage>{{at(2024, 4, 1, 1), 3600, 1}} << at(2024, 4, 1, 6) << 0.0 << 1.0 << 3600.0
        << 30.0 << 108000.0 << never;
    // At noon on the 31st, 30.5 of March's 31 days are gone. 30.5 hours and 30.5 cost give a pace
    // of one of each a day, so 31 by the month's end.
    QTest::newRow("last day, noon")
        << QList<Usage>{{at(2024, 3, 1, 9), 30.5 * 3600, 30.5}} << at(2024, 3, 31, 12) << 0.0
        << 30.5 << 30.5 * 3600 << 31.0 << 31.0 * 3600 << never;
    // At noon on 15 February of a leap year, 14.5 of 29 days are gone. 1800 s and 2 cost scale by
    // 29 / 14.5 = 2 to 3600 s and 4.0.
    QTest::newRow("February of a leap year: 14.5 of 29 days")
        << QList<Usage>{{at(2024, 2, 10), 1800, 2}} << at(2024, 2, 15, 12) << 0.0 << 2.0 << 1800.0
        << 4.0 << 3600.0 << never;
    QTest::newRow("February of another year: 14 of 28 days")
        << QList<Usage>{{at(2023, 2, 10), 1800, 2}} << at(2023, 2, 15) << 0.0 << 2.0 << 1800.0
        << 4.0 << 3600.0 << never;
}

// QTEST compares a value with the current row's column of that name. The month and hasUsage are
// checked against values derived from now and secondsSoFar instead.
void TestMonthProjection::projection() {
    QFETCH(QList<Usage>, usages);
    QFETCH(QDateTime, now);
    QFETCH(double, freeHours);

    const MonthProjection projection(usages, now, freeHours);

    QTEST(projection.costSoFar(), "costSoFar");
    QTEST(projection.secondsSoFar(), "secondsSoFar");
    QTEST(projection.projectedCost(), "projectedCost");
    QTEST(projection.projectedSeconds(), "projectedSeconds");
    QCOMPARE(projection.month(), QDate(now.date().year(), now.date().month(), 1));
    QCOMPARE(projection.hasUsage(), projection.secondsSoFar() > 0);
    // value_or turns an empty optional into an invalid QDateTime, so it can equal the row's
    // "never".
    QTEST(projection.freeTimeRunsOut().value_or(QDateTime()), "runsOut");
}

QTEST_GUILESS_MAIN(TestMonthProjection)
#include "tst_monthprojection.moc"
