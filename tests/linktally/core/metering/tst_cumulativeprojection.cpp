// SPDX-License-Identifier: GPL-3.0-or-later
#include "CumulativeProjection.h"
#include "LocaleGuard.h"

#include <QTest>

namespace {

// Ten of December's 31 days gone by.
const QDateTime kDecember11(QDate(2026, 12, 11), QTime(0, 0));

// This is the currency formatter handed to text(): a dollar sign and two decimals, so amounts in
// the expected texts don't depend on the locale.
QString dollars(double amount) {
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

} // namespace

class TestCumulativeProjection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projection_data();
    void projection();

private:
    // The expected texts write dates as day/month/year, the order of the en_GB locale this member
    // is built with.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestCumulativeProjection::projection_data() {
    QTest::addColumn<double>("money");
    QTest::addColumn<QDate>("lastReset");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");

    // The pace is money per day since the reset, times the days from the reset to the month's end.
    // For example, 3.10 over 10 days is 0.31 a day, times 31 is 9.61; 1.00 over 5 days, times 26,
    // is 5.20; 0.50 for today, times 21, is 10.50. A reset before this month gives 61 / 71 × 31 ≈
    // 26.63 for a whole month.
    QTest::newRow("reset on the 1st: the month so far")
        << 3.10 << QDate(2026, 12, 1) << kDecember11
        << "$3.10 since the reset on 01/12/2026. At that pace the cumulative total will be about "
           "$9.61 at the end of the month.";
    // Five days gone of the 26 from the reset to the month's end.
    QTest::newRow("reset on the 6th") << 1.0 << QDate(2026, 12, 6) << kDecember11
                                      << "$1.00 since the reset on 06/12/2026. At that pace the "
                                         "cumulative total will be about $5.20 at the end of the "
                                         "month.";
    // An hour after a reset made today counts as a day's pace: 21 days left.
    QTest::newRow("reset today") << 0.5 << QDate(2026, 12, 11) << kDecember11.addSecs(3600)
                                 << "$0.50 since the reset on 11/12/2026. At that pace the "
                                    "cumulative total will be about $10.50 at the end of the "
                                    "month.";
    // 71 days since 1 October; December has 31.
    QTest::newRow("reset before this month")
        << 61.0 << QDate(2026, 10, 1) << kDecember11
        << "The cumulative total runs since 01/10/2026, before this month. At its pace since "
           "then a whole month costs about $26.63.";
    // The time now is 11 December, so a reset on the 20th lies ahead of it and no pace can be
    // worked out.
    QTest::newRow("reset day still to come (clock set back)")
        << 2.0 << QDate(2026, 12, 20) << kDecember11
        << "No projection: the cumulative total was reset on 20/12/2026, a day still to come.";
}

void TestCumulativeProjection::projection() {
    QFETCH(double, money);
    QFETCH(QDate, lastReset);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    // The projection is built from the money, the reset day and the time now, and its text is
    // checked whole.
    QCOMPARE(CumulativeProjection(money, lastReset, now).text(dollars), text);
}

QTEST_MAIN(TestCumulativeProjection)
#include "tst_cumulativeprojection.moc"
