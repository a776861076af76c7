// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "LocaleGuard.h"
#include "MeterRig.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using Change = std::function<void(MeterRig&)>;

// The texts each tick writes, by name.
QMap<QString, QString> tickTexts(const MeterDisplay& d) {
    // A QMap keeps the names sorted, so two maps are equal only name by name, and QCOMPARE reports
    // the names that differ.
    return {{QStringLiteral("sessionTime"), d.sessionTime},
            {QStringLiteral("sessionMoney"), d.sessionMoney},
            {QStringLiteral("totalTime"), d.totalTime},
            {QStringLiteral("totalMoney"), d.totalMoney},
            {QStringLiteral("totalMoneyTip"), d.totalMoneyTip},
            {QStringLiteral("costPerMinute"), d.costPerMinute},
            {QStringLiteral("freeTimeLeft"), d.freeTimeLeft},
            {QStringLiteral("ispCostPerHour"), d.ispCostPerHour}};
}

} // namespace

// Lets a std::function be a test column that QFETCH reads back.
Q_DECLARE_METATYPE(Change)

class TestMeterTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followTheirFigures_data();
    void followTheirFigures();
};

// An idle meter keeps the texts it wrote while their figures stay; when one
// of them changes, the next tick shows what a meter started afresh shows,
// and the texts it changes do change.
void TestMeterTexts::followTheirFigures_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("changed");

    // The symbol appears in every money text, while the times and freeTimeLeft stay as they were.
    QTest::newRow("currency symbol")
        << Change([](MeterRig& rig) { rig.settings.currencySymbol = QStringLiteral("€"); })
        << QStringList{"sessionMoney", "totalMoney", "totalMoneyTip", "costPerMinute",
                       "ispCostPerHour"};
    QTest::newRow("the rate's amount")
        << Change([](MeterRig& rig) { rig.settings.rate(1).amount = 0.25; })
        << QStringList{"costPerMinute"};
    QTest::newRow("ISP cost per hour")
        << Change([](MeterRig& rig) { rig.settings.costPerHour = 2.75; })
        << QStringList{"ispCostPerHour"};
    // The change is made on the running meter rather than in rig.settings.
    QTest::newRow("free time left")
        << Change([](MeterRig& rig) { rig.meter->setFreeTimeLeftNow(7200); })
        << QStringList{"freeTimeLeft"};
    QTest::newRow("cumulative total")
        << Change([](MeterRig& rig) { rig.settings.cumulativeMoney = 20; })
        << QStringList{"totalMoney", "totalMoneyTip"};
    // Going by the row names, the tip holds the pace since the last reset and the reset's date.
    // This row and the next four move only the clock, the reset day, the locale or the UTC offset,
    // and each is expected to change the tip alone.
    QTest::newRow("a day later: the pace")
        << Change([](MeterRig& rig) { rig.clock.advance(86400); }) << QStringList{"totalMoneyTip"};
    // January 2026 follows the 1 December 2025 reset set in the test, so that reset lies before
    // the new month.
    QTest::newRow("the next month: the reset is before it") << Change([](MeterRig& rig) {
        rig.clock.setWallClock(QDateTime(QDate(2026, 1, 2), QTime(12, 0)));
    }) << QStringList{"totalMoneyTip"};
    QTest::newRow("another reset day") << Change([](MeterRig& rig) {
        rig.settings.cumulativeLastReset = DayNumber::fromDate(QDate(2025, 12, 5));
    }) << QStringList{"totalMoneyTip"};
    QTest::newRow("another locale: the reset's date")
        << Change([](MeterRig&) { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); })
        << QStringList{"totalMoneyTip"};
    // The local date and time stay the same while the offset grows by 3600 seconds, so the UTC
    // instant moves back by an hour.
    QTest::newRow("another offset from UTC, the same local time") << Change([](MeterRig& rig) {
        const QDateTime now = rig.clock.now();
        rig.clock.setWallClock(
            QDateTime(now.date(), now.time(), Qt::OffsetFromUTC, now.offsetFromUtc() + 3600));
    }) << QStringList{"totalMoneyTip"};
}

void TestMeterTexts::followTheirFigures() {
    QFETCH(Change, change);
    QFETCH(QStringList, changed);
    // Every row starts in en_GB, so the en_US row is a real change of locale.
    const LocaleGuard locale(QStringLiteral("en_GB"));
    MeterRig rig;
    // Limited free time, an ISP rate and nonzero totals give each of the eight texts a figure to
    // show.
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 1800;
    rig.settings.costPerHour = 1.5;
    rig.settings.cumulativeMoney = 12.5;
    rig.settings.cumulativeTime = 3600;
    rig.settings.cumulativeLastReset = DayNumber::fromDate(QDate(2025, 12, 1));
    rig.start();
    // One tick before the change writes the texts that an idle meter should keep while nothing
    // changes.
    rig.tick();
    const QMap<QString, QString> before = tickTexts(rig.meter->display());
    change(rig);
    rig.tick();
    const QMap<QString, QString> after = tickTexts(rig.meter->display());

    // A meter built now from the same settings, store, clock, line, prompts and log, read without
    // any tick, gives the texts the ticked meter must match. A text left over from before the
    // change would fail this comparison.
    const Meter afresh(rig.settings, rig.store, rig.clock, rig.line, rig.prompts, rig.log);
    QCOMPARE(after, tickTexts(afresh.display()));
    // This catches a row whose change leaves a named text as it was, which matching a fresh meter
    // alone would not catch.
    for (const QString& name : changed)
        QVERIFY2(after.value(name) != before.value(name), qPrintable(name));
}

QTEST_MAIN(TestMeterTexts)
#include "tst_metertexts.moc"
