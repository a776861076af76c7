// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChargeCalculator.h"
#include "MeterRig.h"

#include <QTest>

#include <limits>

namespace {

// Non-finite inputs: each row that uses one expects that setting to be read as 0, and the last
// test expects no label or log text to spell them out.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A connection being timed whose present segment began `segmentSeconds` ago.
MeterState timing(double segmentSeconds, double now = 5000) {
    MeterState state;
    state.timing = true;
    // The segment begins segmentSeconds before now. The default now equals the 5000 given to every
    // ChargeCalculator in this file, so the present segment is exactly segmentSeconds long.
    state.segmentStart = now - segmentSeconds;
    return state;
}

} // namespace

class TestCharges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phoneCharge_data();
    void phoneCharge();
    void freeTimeAndIspCharge_data();
    void freeTimeAndIspCharge();
    void labelsNeverShowNanOrInf();
};

// The amount is a rate per minute: 0.60 for half a second gives 0.60 / 60 × 0.5 = 0.005. The
// minimum covers the earlier segments plus the present one, so 0.03 + 0.10 × 6 / 60 = 0.04 is
// raised to 0.08, while 0.09 + 0.01 = 0.10 already passes it. A rate of 0, or one that reads as 0,
// charges nothing, and then no minimum is applied.
void TestCharges::phoneCharge_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("minCharge");
    QTest::addColumn<double>("earlierSegments");
    QTest::addColumn<double>("segmentSeconds");
    QTest::addColumn<double>("charge");

    QTest::newRow("minimum over all segments") << 0.10 << 0.08 << 0.03 << 6.0 << 0.08;
    QTest::newRow("earlier segments past the minimum") << 0.10 << 0.08 << 0.09 << 6.0 << 0.10;
    QTest::newRow("nothing charged: no minimum") << 0.0 << 0.08 << 0.0 << 60.0 << 0.0;
    QTest::newRow("grows per fraction of a second") << 0.60 << 0.0 << 0.0 << 0.5 << 0.005;
    QTest::newRow("rate not a number reads as 0") << kNaN << 0.08 << 0.0 << 60.0 << 0.0;
    QTest::newRow("minimum not a number reads as 0") << 0.10 << kInf << 0.0 << 6.0 << 0.01;
}

void TestCharges::phoneCharge() {
    QFETCH(double, amount);
    QFETCH(double, minCharge);
    QFETCH(double, earlierSegments);
    QFETCH(double, segmentSeconds);
    QFETCH(double, charge);

    ProfileSettings settings;
    settings.rate(1).amount = amount;
    settings.minCharge = minCharge;
    MeterState state = timing(segmentSeconds);
    state.connPhoneBefore = earlierSegments;
    // qFuzzyCompare can't compare against 0, so both sides are shifted by 1 to let the rows that
    // expect 0 pass.
    QVERIFY(qFuzzyCompare(1 + ChargeCalculator(state, settings, 5000).connectionPhoneCharge(),
                          1 + charge));
}

// A costPerHour of 3.6 is 0.001 a second. In the third row the 150 earlier seconds use up all 100
// free ones, so each of the 30 timed seconds is paid (0.03), and the 50 already paid are not
// charged again. Unlimited time lowers the free time without charging, it stops at 0, and a
// negative allowance counts as none, so 10 s cost 0.01.
void TestCharges::freeTimeAndIspCharge_data() {
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<double>("freeTimeLeft");  // at the start of the session
    QTest::addColumn<double>("sessionBefore"); // seconds of finished connections
    QTest::addColumn<double>("paidBefore");    // of them, seconds already charged
    QTest::addColumn<double>("connection");    // seconds of the timed connection
    QTest::addColumn<double>("costPerHour");
    QTest::addColumn<double>("freeNow");
    QTest::addColumn<double>("ispCharge");

    QTest::newRow("within the free time")
        << false << 100.0 << 0.0 << 0.0 << 50.0 << 3.6 << 50.0 << 0.0;
    QTest::newRow("past the free time: only the seconds beyond")
        << false << 100.0 << 0.0 << 0.0 << 150.0 << 3.6 << 0.0 << 0.05;
    QTest::newRow("earlier connection not charged again")
        << false << 100.0 << 150.0 << 50.0 << 30.0 << 3.6 << 0.0 << 0.03;
    QTest::newRow("unlimited: free time falls, nothing charged")
        << true << 100.0 << 0.0 << 0.0 << 30.0 << 3.6 << 70.0 << 0.0;
    QTest::newRow("never below zero") << true << 100.0 << 0.0 << 0.0 << 1e7 << 3.6 << 0.0 << 0.0;
    QTest::newRow("negative free time counts as none")
        << false << -50.0 << 0.0 << 0.0 << 10.0 << 3.6 << 0.0 << 0.01;
    QTest::newRow("cost not a number reads as 0")
        << false << 0.0 << 0.0 << 0.0 << 100.0 << kNaN << 0.0 << 0.0;
}

void TestCharges::freeTimeAndIspCharge() {
    QFETCH(bool, unlimited);
    QFETCH(double, freeTimeLeft);
    QFETCH(double, sessionBefore);
    QFETCH(double, paidBefore);
    QFETCH(double, connection);
    QFETCH(double, costPerHour);
    QFETCH(double, freeNow);
    QFETCH(double, ispCharge);

    ProfileSettings settings;
    settings.rate(1).amount = 0;
    settings.unlimitedTime = unlimited;
    settings.freeTimeLeft = freeTimeLeft;
    settings.costPerHour = costPerHour;
    MeterState state = timing(connection);
    state.sessionTimeBase = sessionBefore;
    state.sessionPaidBase = paidBefore;
    const ChargeCalculator c(state, settings, 5000);
    // Exact comparison: every expected free time here is a whole number of seconds.
    QCOMPARE(c.freeTimeLeftNow(), freeNow);
    QVERIFY(qFuzzyCompare(1 + c.ispCharge(), 1 + ispCharge));
    // With the phone rate at 0, session money is expected to equal the ISP charge of the timed
    // connection.
    QVERIFY(qFuzzyCompare(1 + c.sessionMoney(), 1 + ispCharge));
}

void TestCharges::labelsNeverShowNanOrInf() {
    MeterRig rig;
    // Timing is started and stopped by hand, so the 60 s connection doesn't depend on the line.
    rig.settings.detectAutomatically = false;
    rig.settings.rate(1).amount = kNaN;
    rig.settings.minCharge = kInf;
    rig.settings.costPerHour = -kInf;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = kNaN;
    rig.settings.cumulativeMoney = kNaN;
    rig.settings.cumulativeTime = kInf;
    // The caption then draws on the cumulative totals, which hold NaN and infinity here.
    rig.settings.taskBarFrom = TaskBarTotal::Cumulative;
    Meter& meter = rig.start();
    meter.startStop();
    rig.run(60);
    meter.slowTick();
    meter.startStop();

    const MeterDisplay& d = meter.display();
    for (const QString& text :
         {d.sessionTime, d.sessionMoney, d.totalTime, d.totalMoney, d.costPerMinute, d.freeTimeLeft,
          d.ispCostPerHour, d.caption, QString::fromLatin1(rig.logBytes())}) {
        QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(text));
    }
    // Each non-finite amount is read as 0, so the minute on the line costs nothing.
    QCOMPARE(d.sessionMoney, QStringLiteral("£00.00"));
}

QTEST_GUILESS_MAIN(TestCharges)
#include "tst_charges.moc"
