// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LocaleGuard.h"
#include "MeterRig.h"
#include "NumberText.h"
#include "RegistryTypes.h"
#include "SettingsWriter.h"
#include "StoreWriteLock.h"
#include "StoredSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using DisplayFormats::formatDuration;

namespace {

// Reads the value written to the settings store for the Default profile, so a test checks what was
// saved rather than what ProfileSettings holds in memory.
QString storedSetting(const QString& section, const QString& name) {
    return readRegistryValue(Settings::profileKey(QStringLiteral("Default")) + u'\\' + section,
                             name)
        .toText();
}

// Gives rates 1 to 5 the same amount, so whichever rate the rules pick, the charge depends only on
// the time timed. The midnight and wall-clock tests rely on this.
void setAllAmounts(ProfileSettings& settings, double amount) {
    for (int i = 1; i <= 5; ++i)
        settings.rate(i).amount = amount;
}

} // namespace

// Each test builds a MeterRig, drives its simulated line, clock and prompt answers, and then
// checks the Meter's state, charges, display text, log records and stored settings.
class TestMeter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionScenarios_data();
    void connectionScenarios();
    void unreadableSnapshotsKeepTheConnection_data();
    void unreadableSnapshotsKeepTheConnection();
    void manualStartStopIgnoresTheLine();
    void hideOnLogonAsksWindowToHide();
    void closeSessionFoldsIntoSettings();
    void phoneChargeExamples_data();
    void phoneChargeExamples();
    void chargedItsRealLength_data();
    void chargedItsRealLength();
    void rateChangeAtSixAsksOnce_data();
    void rateChangeAtSixAsksOnce();
    void ratePickedInListSplitsTheCharge();
    void refusedOrPickedRateLastsWhileTheRulesAgree_data();
    void refusedOrPickedRateLastsWhileTheRulesAgree();
    void captionShowsChosenTotal_data();
    void captionShowsChosenTotal();
    void alarmByStoredCodes_data();
    void alarmByStoredCodes();
    void moneyAlarmFiresOncePerSession();
    void noAlarmWhileNotTiming();
    void hangUpInAlarmWindowEndsConnectionWhileOpen();
    void neverDisconnectIsRemembered();
    void ispFreeTimeChargedOncePerSecond();
    void monthlyResetRearmsFreeTimeAlarm();
    void monthWithoutFreeTimeRaisesNoAlarm();
    void unwritableStoreToldOnceNotPerConnection();
    void valuesKeptEarlierGoInWithTheFirstSave();
    void sessionResetLogsAndGoesOnTiming();
    void cumulativeReset_data();
    void cumulativeReset();
    void logRecordBytes_data();
    void logRecordBytes();
    void logSwitches_data();
    void logSwitches();
    void failedDialNamesTheDialledLine();
    void newDialWhileCommentPromptIsOpenIsTimed();
    void unwritableLogIsReportedAndLaterAppendsWork_data();
    void unwritableLogIsReportedAndLaterAppendsWork();
};

// ---- Detection modes --------------------------------------------------------

void TestMeter::connectionScenarios_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("dialSeconds");      // one entry listed, not established
    QTest::addColumn<double>("connectedSeconds"); // established
    QTest::addColumn<double>("timed");
    QTest::addColumn<bool>("failed");

    // The expected money assumes a first rate of 0.10 a minute. Mode 1 times the 10 s dial and the
    // 60 s connection, 70 s in all; mode 2 times only the 60 s after the connected flag.
    QTest::newRow("mode 1: timed from the dial") << 1 << 10.0 << 60.0 << 70.0 << false;
    QTest::newRow("mode 2: timed once connected") << 2 << 10.0 << 60.0 << 60.0 << false;
    // A dial that never connects is logged as failed in either mode. Mode 2 times none of it,
    // while mode 1 still times and charges its 10 s.
    QTest::newRow("mode 2: dial that never connects") << 2 << 10.0 << 0.0 << 0.0 << true;
    QTest::newRow("mode 1: dial that never connects") << 1 << 10.0 << 0.0 << 10.0 << true;
    // Mode 3 counts a listed entry as a connection without the connected flag, so 30 s are timed
    // and the dial is not failed.
    QTest::newRow("mode 3: listed without connected flag") << 3 << 30.0 << 0.0 << 30.0 << false;
    QTest::newRow("mode 7 behaves as 2") << 7 << 10.0 << 60.0 << 60.0 << false;
}

void TestMeter::connectionScenarios() {
    QFETCH(int, mode);
    QFETCH(double, dialSeconds);
    QFETCH(double, connectedSeconds);
    QFETCH(double, timed);
    QFETCH(bool, failed);

    MeterRig rig;
    rig.settings.connectionDetectMode = DetectionMode(mode);
    Meter& meter = rig.start();
    rig.run(1);
    rig.line.dialling();
    rig.run(dialSeconds);
    if (connectedSeconds > 0) {
        rig.line.connected();
        rig.run(connectedSeconds);
        QVERIFY(meter.state().timing);
    }
    rig.line.idle();
    // The two seconds after the line goes idle give the ticks time to notice it and close the
    // record.
    rig.run(2);

    QVERIFY(!meter.state().timing);
    QCOMPARE(meter.charges().sessionTime(), timed);
    QCOMPARE(meter.charges().sessionMoney(), timed / 60 * 0.10);
    QCOMPARE(meter.display().sessionTime, formatDuration(timed));
    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 1);
    // Record fields by index: 4 is the duration, 5 the money and 8 the failed-dial flag.
    QCOMPARE(records[0][8], failed ? QByteArray("1") : QByteArray("0"));
    QCOMPARE(records[0][4],
             failed ? QByteArray("0") : NumberText::invariantNumberText(timed).toLatin1());
    // A failed dial is logged with 0 s and 0.05 in either mode, even in mode 1, where the session
    // money holds the 10 timed seconds.
    QCOMPARE(records[0][5], failed ? QByteArray("0.05")
                                   : NumberText::invariantNumberText(timed / 60 * 0.10).toLatin1());
}

// A snapshot of the line that can't be read (a /proc race, a bus answer
// over its budget) is no sign that the line changed: a few of them in a row
// leave the dial or the connection as it was, one record with one minimum
// charge; a long run of them reads as the line gone.
void TestMeter::unreadableSnapshotsKeepTheConnection_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("whileDialling"); // else while connected
    QTest::addColumn<int>("unreadableTicks");
    QTest::addColumn<int>("records");
    QTest::addColumn<QByteArray>("firstDuration");

    // unreadableFor runs unreadableTicks × 0.5 s, so each unreadable tick that is held adds half a
    // second to the connection: 120 s become 120.5 s and then 121 s.
    const int held = DetectConnection::kHeldSnapshots;
    QTest::newRow("one while connected") << 2 << false << 1 << 1 << QByteArray("120.5");
    QTest::newRow("two while connected") << 2 << false << 2 << 1 << QByteArray("121");
    QTest::newRow("as many as are held") << 2 << false << held << 1 << QByteArray("122");
    // Mode 1 times from the dial, 10 + 1 unreadable + 10 + 60 + 60 = 141 s; mode 2 starts at the
    // connected flag, 120 s.
    QTest::newRow("two while dialling, timed from the dial")
        << 1 << true << 2 << 1 << QByteArray("141");
    QTest::newRow("two while dialling, timed once connected")
        << 2 << true << 2 << 1 << QByteArray("120");
    // A run far longer than the held snapshots ends the first connection partway through it. The
    // line coming back is then timed as a second connection with its own minimum charge.
    QTest::newRow("a long run ends the connection")
        << 2 << false << 4 * held << 2 << QByteArray("62");
}

void TestMeter::unreadableSnapshotsKeepTheConnection() {
    QFETCH(int, mode);
    QFETCH(bool, whileDialling);
    QFETCH(int, unreadableTicks);
    QFETCH(int, records);
    QFETCH(QByteArray, firstDuration);

    MeterRig rig;
    rig.settings.connectionDetectMode = DetectionMode(mode);
    // Every record then costs exactly the minimum, so the session money counts the records at 0.50
    // each.
    rig.settings.minCharge = 0.50; // above what the connection costs by its time
    Meter& meter = rig.start();
    // Makes the line unreadable for the row's number of half-second ticks, then restores it as
    // dialling or as connected.
    const auto unreadableFor = [&](const std::function<void()>& lineBack) {
        rig.line.unreadable();
        rig.run(unreadableTicks * 0.5);
        lineBack();
    };
    rig.line.dialling();
    rig.run(10);
    if (whileDialling)
        unreadableFor([&] { rig.line.dialling(); });
    rig.run(10);
    rig.line.connected();
    rig.run(60);
    if (!whileDialling)
        unreadableFor([&] { rig.line.connected(); });
    rig.run(60);
    rig.line.idle();
    rig.run(1);

    const QList<QByteArrayList> logged = rig.records();
    QCOMPARE(logged.size(), records);
    for (const QByteArrayList& record : logged) {
        QCOMPARE(record[8], QByteArray("0")); // not a failed dial
        QCOMPARE(record[5], QByteArray("0.5"));
    }
    // The first record's duration shows how much of the unreadable stretch stayed inside the
    // connection.
    QCOMPARE(logged[0][4], firstDuration);
    QCOMPARE(meter.charges().sessionMoney(), 0.50 * records);
}

void TestMeter::manualStartStopIgnoresTheLine() {
    MeterRig rig;
    rig.settings.detectAutomatically = false;
    Meter& meter = rig.start();
    // detectAutomatically is off, so a connected line starts no timing until startStop is called.
    rig.line.connected(QStringLiteral("isp"));
    rig.run(5);
    QVERIFY(!meter.state().timing);

    // startStop returns true when it starts timing and false when it stops it.
    QVERIFY(meter.startStop());
    // An idle line doesn't stop timing that was started by hand.
    rig.line.idle();
    rig.run(90);
    QVERIFY(meter.state().timing);
    QVERIFY(!meter.startStop());

    QCOMPARE(meter.charges().sessionTime(), 90.0);
    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0][4], QByteArray("90"));
    // The record still names the line that was up when timing started, in quotes.
    QCOMPARE(records[0][7], QByteArray("\"isp\""));
}

void TestMeter::hideOnLogonAsksWindowToHide() {
    MeterRig rig;
    rig.settings.hideOnLogon = true;
    Meter& meter = rig.start();
    int hides = 0;
    connect(&meter, &Meter::hideRequested, this, [&] { ++hides; });
    rig.line.connected();
    rig.run(5);
    // One hide request is made for the connection, not one for each tick over its 5 s.
    QCOMPARE(hides, 1);
}

// At exit the timed connection is logged and the session goes into the
// totals that are saved: the cumulative totals and the free time left.
void TestMeter::closeSessionFoldsIntoSettings() {
    MeterRig rig;
    rig.settings.cumulativeTime = 100;
    rig.settings.cumulativeMoney = 1;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 600;
    Meter& meter = rig.start();
    rig.line.connected();
    // Timing starts at the first tick, half a second after the line connects, so 60.5 s time 60 s:
    // 0.10 in money, and 60 s off the free time.
    rig.run(60.5);
    meter.closeSession();

    QVERIFY(!meter.state().timing);
    QCOMPARE(rig.records().size(), 1);
    QCOMPARE(rig.settings.cumulativeTime, 160.0);
    QCOMPARE(rig.settings.cumulativeMoney, 1.10);
    QCOMPARE(rig.settings.freeTimeLeft, 540.0);
    // The session is emptied once it is folded in, while cumulativeMoneyNow reads the new total, 1
    // + 0.10.
    QCOMPARE(meter.charges().sessionTime(), 0.0);
    QCOMPARE(meter.charges().cumulativeMoneyNow(), 1.10);
}

// ---- Charges ------------------------------------------------------------------

void TestMeter::phoneChargeExamples_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("minCharge");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("charge");
    QTest::addColumn<QByteArray>("logged");

    // 30 s at 0.10 a minute cost 0.05, which is under the minimum, so 0.08 is charged. The log
    // writes money in its shortest form, 0.2 for 0.20.
    QTest::newRow("30 s raised to the minimum")
        << 0.10 << 0.08 << 30.0 << 0.08 << QByteArray("0.08");
    QTest::newRow("2 min above the minimum") << 0.10 << 0.08 << 120.0 << 0.20 << QByteArray("0.2");
    QTest::newRow("rate 0 costs nothing") << 0.0 << 0.08 << 60.0 << 0.0 << QByteArray("0");
}

void TestMeter::phoneChargeExamples() {
    QFETCH(double, amount);
    QFETCH(double, minCharge);
    QFETCH(double, seconds);
    QFETCH(double, charge);
    QFETCH(QByteArray, logged);

    MeterRig rig;
    rig.settings.detectAutomatically = false;
    rig.settings.rate(1).amount = amount;
    rig.settings.minCharge = minCharge;
    Meter& meter = rig.start();
    meter.startStop();
    rig.run(seconds);
    // The minimum is already applied while the connection is still being timed.
    QCOMPARE(meter.charges().connectionPhoneCharge(), charge);
    meter.startStop();

    QCOMPARE(meter.charges().sessionMoney(), charge);
    QCOMPARE(rig.records().at(0).at(5), logged);
}

void TestMeter::chargedItsRealLength_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("wallJump"); // seconds, halfway through
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("started");
    QTest::addColumn<QByteArray>("finished");

    // The date column is the start date, though the connection finishes on the next day.
    QTest::newRow("across midnight")
        << QDateTime(QDate(2025, 12, 8), QTime(23, 59)) << 120.0 << 0 << QByteArray("#2025-12-08#")
        << QByteArray("#23:59:00#") << QByteArray("#00:01:00#");
    QTest::newRow("across a month end")
        << QDateTime(QDate(2025, 11, 30), QTime(23, 59)) << 120.0 << 0 << QByteArray("#2025-11-30#")
        << QByteArray("#23:59:00#") << QByteArray("#00:01:00#");
    // The charge follows the time run, not the wall clock: 600 s are charged whichever way the
    // clock jumps. The finish column shows the shifted wall time, 12:00 + 600 s + 1 h = 13:10.
    QTest::newRow("wall clock put forward an hour")
        << QDateTime(QDate(2025, 12, 8), QTime(12, 0)) << 600.0 << 3600
        << QByteArray("#2025-12-08#") << QByteArray("#12:00:00#") << QByteArray("#13:10:00#");
    QTest::newRow("wall clock put back an hour")
        << QDateTime(QDate(2025, 12, 8), QTime(12, 0)) << 600.0 << -3600
        << QByteArray("#2025-12-08#") << QByteArray("#12:00:00#") << QByteArray("#11:10:00#");
}

void TestMeter::chargedItsRealLength() {
    QFETCH(QDateTime, start);
    QFETCH(double, seconds);
    QFETCH(int, wallJump);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, started);
    QFETCH(QByteArray, finished);

    MeterRig rig;
    rig.settings.detectAutomatically = false;
    setAllAmounts(rig.settings, 0.10);
    rig.clock.setWallClock(start);
    Meter& meter = rig.start();
    meter.startStop();
    rig.run(seconds / 2);
    rig.clock.jumpWallClock(wallJump);
    rig.run(seconds / 2);
    QCOMPARE(meter.display().sessionTime, formatDuration(seconds));
    meter.startStop();

    QCOMPARE(meter.charges().sessionTime(), seconds);
    QCOMPARE(meter.charges().sessionMoney(), seconds / 60 * 0.10);
    const QByteArrayList record = rig.records().at(0);
    QCOMPARE(record[1], date);
    QCOMPARE(record[2], started);
    QCOMPARE(record[3], finished);
    QCOMPARE(record[4], NumberText::invariantNumberText(seconds).toLatin1());
}

void TestMeter::rateChangeAtSixAsksOnce_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("money");

    // Timed from 17:59:00.5 to 18:01:00.5; the question comes at 18:00:00.
    QTest::newRow("Yes") << true << 2 << 0.10 * 59.5 / 60 + 0.20 * 60.5 / 60;
    QTest::newRow("No") << false << 1 << 0.10 * 120 / 60;
}

void TestMeter::rateChangeAtSixAsksOnce() {
    QFETCH(bool, answer);
    QFETCH(int, rate);
    QFETCH(double, money);

    MeterRig rig;
    rig.settings.rate(2).amount = 0.20;
    rig.clock.setWallClock(QDateTime(QDate(2025, 12, 8), QTime(17, 59)));
    // The answers are used in order, one for each yes/no question asked.
    rig.prompts.answers = {answer};
    Meter& meter = rig.start();
    QCOMPARE(meter.state().rateIndex, 1);
    rig.line.connected();
    rig.run(120);
    rig.line.idle();
    // One tick after the line goes idle ends the connection and writes its record.
    rig.tick();

    // Only one question is asked during the two minutes, with the time in the locale's short
    // format.
    QCOMPARE(rig.prompts.texts(QStringLiteral("yesno")),
             QStringList{
                 QStringLiteral(
                     "The time is now: %1. Do you want to change to the \"Evening\" charge rate?")
                     .arg(QLocale().toString(QTime(18, 0), QLocale::ShortFormat))});
    // Each shown prompt is recorded as kind|title|text.
    QVERIFY(rig.prompts.shown.first().startsWith(QStringLiteral("yesno|Linktally|")));
    QCOMPARE(meter.state().rateIndex, rate);
    // The displayed rate name follows the 1-based rate index into rateNames.
    QCOMPARE(meter.display().rateInUse, meter.display().rateNames.at(rate - 1));
    QCOMPARE(meter.charges().sessionMoney(), money);
    QCOMPARE(meter.display().sessionMoney,
             DisplayFormats::formatMoney(money, 1, QStringLiteral("£")));
    QCOMPARE(meter.display().totalMoney, meter.display().sessionMoney);
    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0][4], QByteArray("120"));
    QCOMPARE(records[0][5], NumberText::invariantNumberText(money).toLatin1());
}

void TestMeter::ratePickedInListSplitsTheCharge() {
    MeterRig rig;
    rig.settings.rate(2).amount = 0.20;
    Meter& meter = rig.start();
    int refills = 0;
    connect(&meter, &Meter::rateListChanged, this, [&] { ++refills; });
    rig.line.connected();
    rig.run(30);
    // A rate named in combo is applied by the next tick. Timing began at 0.5 s, so 30 s are
    // charged at 0.10 and 30 s at 0.20.
    rig.combo = QStringLiteral("Evening"); // applied by the next tick, at 30.5 s
    rig.run(15);
    // The rate list is refilled once, when the rate changes.
    QCOMPARE(refills, 1);
    rig.combo = QStringLiteral("Evening"); // already in use: nothing
    rig.run(15);
    rig.line.idle();
    rig.tick();

    QCOMPARE(refills, 1);
    QCOMPARE(meter.state().rateIndex, 2);
    QCOMPARE(meter.charges().sessionMoney(), 0.10 * 30 / 60 + 0.20 * 30 / 60);
}

// The rules' choice is followed each time it changes, whatever the user
// refused or picked by hand before: a refusal or a hand-picked rate lasts
// only while the rules go on choosing the same rate. Rates: Daytime 0.10,
// Evening 0.20, Weekend 0.05 a minute; ten minutes on the line at the end.
void TestMeter::refusedOrPickedRateLastsWhileTheRulesAgree_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("picked"); // by hand at the start
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QDateTime>("restartAt");
    QTest::addColumn<QDateTime>("until");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("rateAtEnd");

    const QDate monday(2025, 12, 8);
    const auto at = [&](int day, int hour, int minute = 0) {
        return QDateTime(monday.addDays(day), QTime(hour, minute));
    };
    const QStringList evening{QStringLiteral("Evening")};
    // The Evening rate at 18:00 on Monday is refused. Daytime is still in use when the rules
    // return to it, so nothing is asked until Evening comes again on Tuesday, and that is
    // accepted.
    QTest::newRow("Evening refused on Monday, asked again on Tuesday")
        << at(0, 17) << true << QString() << QList<bool>{false, true} << QDateTime()
        << at(1, 18, 30) << evening + evening << 2;
    // With no asking, the Evening rate picked at noon is kept until the rules choose Evening at
    // 18:00 and then Daytime, which is applied unasked.
    QTest::newRow("Evening picked at noon, Daytime again on Tuesday")
        << at(0, 12) << false << QStringLiteral("Evening") << QList<bool>{} << QDateTime()
        << at(1, 12) << QStringList() << 1;
    // The hand-picked Evening rate is already in use when the rules choose it at 18:00, so the
    // only question is the return to Daytime on Tuesday, and that is refused.
    QTest::newRow("Evening picked at noon, Daytime refused on Tuesday")
        << at(0, 12) << true << QStringLiteral("Evening") << QList<bool>{false} << QDateTime()
        << at(1, 12) << QStringList{QStringLiteral("Daytime")} << 2;
    // Evening at 18:00 on Friday is refused, the Weekend rate already in use is never asked about,
    // and after the weekend Evening is asked again and accepted.
    QTest::newRow("Weekend picked on Friday, Evening asked again after the weekend")
        << at(4, 12) << true << QStringLiteral("Weekend") << QList<bool>{false, true} << QDateTime()
        << at(7, 0, 30) << evening + evening << 2;
    // After the restart at 19:00 the meter starts on the rules' Evening rate unasked, so Tuesday's
    // Daytime and Evening are each asked and accepted.
    QTest::newRow("a restart starts from the rules' choice")
        << at(0, 17) << true << QString() << QList<bool>{false, true, true} << at(0, 19)
        << at(1, 18, 30)
        << QStringList{QStringLiteral("Evening"), QStringLiteral("Daytime"),
                       QStringLiteral("Evening")}
        << 2;
}

void TestMeter::refusedOrPickedRateLastsWhileTheRulesAgree() {
    QFETCH(QDateTime, start);
    QFETCH(bool, ask);
    QFETCH(QString, picked);
    QFETCH(QList<bool>, answers);
    QFETCH(QDateTime, restartAt);
    QFETCH(QDateTime, until);
    QFETCH(QStringList, asked);
    QFETCH(int, rateAtEnd);

    MeterRig rig;
    rig.settings.askBeforeChanging = ask;
    rig.settings.rate(2).amount = 0.20;
    rig.settings.rate(3).amount = 0.05;
    rig.prompts.answers = answers;
    rig.clock.setWallClock(start);
    rig.start();
    if (!picked.isEmpty())
        rig.combo = picked;
    // A slow tick every quarter of an hour: the rules change on the hour.
    while (rig.clock.now() < until) {
        // Only the last two seconds of each quarter hour pass through rig.run, where the meter
        // ticks and sees the new hour.
        rig.clock.advance(15 * 60 - 2);
        rig.run(2);
        if (restartAt.isValid() && rig.clock.now() >= restartAt) {
            restartAt = QDateTime();
            // The rig is started again, once, when restartAt is reached.
            rig.start();
        }
    }
    rig.line.connected();
    rig.run(600);
    rig.line.idle();
    rig.tick();

    QStringList askedAbout;
    // Picks the quoted rate name out of each yes/no question.
    static const QRegularExpression rateName(QStringLiteral("\"(.+)\" charge rate"));
    for (const QString& question : rig.prompts.texts(QStringLiteral("yesno")))
        askedAbout.append(rateName.match(question).captured(1));
    QCOMPARE(askedAbout, asked);
    QCOMPARE(rig.meter->state().rateIndex, rateAtEnd);
    // The final ten minutes are charged at the rate in use at the end, for example 10 × 0.20 for
    // Evening.
    QCOMPARE(rig.records().last()[5],
             NumberText::invariantNumberText(10 * rig.settings.rate(rateAtEnd).amount).toLatin1());
}

void TestMeter::captionShowsChosenTotal_data() {
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("caption");

    // A display of 2 shows money and 1 shows time; a from of 2 takes the cumulative total and 1
    // the session. After 60 s at 0.10 the session is £00.10, and the cumulative totals are 1 +
    // 0.10 = £01.10 and 3600 + 60 s = 01:01:00.
    QTest::newRow("cumulative money") << 2 << 2 << QStringLiteral("£01.10 - Linktally");
    QTest::newRow("session money") << 2 << 1 << QStringLiteral("£00.10 - Linktally");
    QTest::newRow("cumulative time") << 1 << 2 << QStringLiteral("01:01:00 - Linktally");
    QTest::newRow("session time") << 1 << 1 << QStringLiteral("00:01:00 - Linktally");
    // Codes outside the listed ones: time unless money, the session unless
    // the cumulative total.
    QTest::newRow("display 0 shows time") << 0 << 2 << QStringLiteral("01:01:00 - Linktally");
    QTest::newRow("from 7 shows the session") << 2 << 7 << QStringLiteral("£00.10 - Linktally");
}

void TestMeter::captionShowsChosenTotal() {
    QFETCH(int, display);
    QFETCH(int, from);
    QFETCH(QString, caption);

    MeterRig rig;
    rig.settings.taskBarDisplay = TaskBarFigure(display);
    rig.settings.taskBarFrom = TaskBarTotal(from);
    rig.settings.cumulativeMoney = 1;
    rig.settings.cumulativeTime = 3600;
    Meter& meter = rig.start();
    // While nothing is timed, the caption is the program name alone.
    QCOMPARE(meter.display().caption, QStringLiteral("Linktally"));
    rig.line.connected();
    rig.run(60.5);
    meter.slowTick();
    QCOMPARE(meter.display().caption, caption);
    // The tray tooltip puts the profile name before the caption.
    QCOMPARE(meter.display().trayTooltip, QStringLiteral("Default - ") + caption);

    rig.line.idle();
    rig.run(2);
    QCOMPARE(meter.display().caption, QStringLiteral("Linktally"));
}

// ---- Alarms ---------------------------------------------------------------------

// The stored alarm codes, including codes outside the listed ones, which
// raise no alarm.
void TestMeter::alarmByStoredCodes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("alarms");

    const QStringList none;
    // Kind 1 watches money and kind 2 time; total 2 is this session and total 1 the cumulative
    // total. Codes 3, 7, 0 and 5 raise nothing.
    QTest::newRow("money, this session")
        << 1 << 2 << QStringList{QStringLiteral("You have spent more than £01.00")};
    QTest::newRow("time, cumulative")
        << 2 << 1
        << QStringList{QStringLiteral("You have spent longer than 00:01:00 on the internet")};
    QTest::newRow("none") << 3 << 1 << none;
    QTest::newRow("kind 7") << 7 << 1 << none;
    QTest::newRow("money, total 0") << 1 << 0 << none;
    QTest::newRow("time, total 5") << 2 << 5 << none;
}

void TestMeter::alarmByStoredCodes() {
    QFETCH(int, kind);
    QFETCH(int, total);
    QFETCH(QStringList, alarms);

    MeterRig rig;
    rig.settings.alarm = AlarmKind(kind);
    rig.settings.total = AlarmTotal(total);
    rig.settings.alarmMoney = 1.00;
    rig.settings.alarmTime = 60;
    // In 90 s the session passes both the £1.00 limit and the 60 s limit.
    rig.settings.rate(1).amount = 1.00; // a pound a minute
    rig.start();
    rig.line.connected();
    rig.run(90);

    QCOMPARE(rig.prompts.texts(QStringLiteral("alarm")), alarms);
    // alarmSounded is set only when an alarm was shown.
    QCOMPARE(rig.settings.alarmSounded, !alarms.isEmpty());
}

void TestMeter::moneyAlarmFiresOncePerSession() {
    MeterRig rig;
    rig.settings.alarm = AlarmKind::Money;
    rig.settings.total = AlarmTotal::ThisSession;
    rig.settings.alarmMoney = 1.00;
    rig.settings.rate(1).amount = 1.00; // a pound a minute
    Meter& meter = rig.start();
    QList<double> moneyAtAlarm;
    // Runs while a prompt is open, so it records the session money at the moment the alarm is
    // raised.
    rig.prompts.whileOpen = [&](const QString& kind) {
        if (kind == u"alarm")
            moneyAtAlarm.append(meter.charges().sessionMoney());
    };
    rig.line.connected();
    rig.run(150);

    QCOMPARE(rig.prompts.texts(QStringLiteral("alarm")),
             QStringList{QStringLiteral("You have spent more than £01.00")});
    // A half-second tick at a pound a minute adds 1/120 of a pound, so the alarm lands within one
    // tick past the limit.
    QVERIFY(moneyAtAlarm[0] > 1.00 &&
            moneyAtAlarm[0] <= 1.00 + 0.5 / 60); // the first tick past the limit
    QVERIFY(rig.settings.alarmSounded);

    meter.sessionReset(false); // re-arms: the alarm watches this session
    QVERIFY(!rig.settings.alarmSounded);
    // After the reset the session money starts again from 0: 59 s stay under £1.00, and 61 s pass
    // it and raise the alarm a second time.
    rig.run(59);
    QCOMPARE(moneyAtAlarm.size(), 1);
    rig.run(2);
    QCOMPARE(moneyAtAlarm.size(), 2);
}

void TestMeter::noAlarmWhileNotTiming() {
    MeterRig rig;
    rig.settings.alarm = AlarmKind::Time;
    rig.settings.total = AlarmTotal::Cumulative;
    rig.settings.alarmTime = 60;
    rig.settings.cumulativeTime = 3600;
    rig.start();
    rig.run(10);
    // The cumulative 3600 s are already past the 60 s limit, yet no alarm comes while the line is
    // idle; the first tick after connecting raises it.
    QVERIFY(rig.prompts.shown.isEmpty());

    rig.line.connected();
    rig.run(1);
    QCOMPARE(rig.prompts.texts(QStringLiteral("alarm")),
             QStringList{QStringLiteral("You have spent longer than 00:01:00 on the internet")});
}

// The countdown window hangs up while it is open; the ticks that run
// meanwhile end the connection, and when the window closes the outer tick
// neither starts timing again nor raises another alarm.
void TestMeter::hangUpInAlarmWindowEndsConnectionWhileOpen() {
    MeterRig rig;
    rig.settings.alarm = AlarmKind::Money;
    rig.settings.total = AlarmTotal::ThisSession;
    // At 0.10 a minute the £0.05 limit is passed after 30 s. With autoDisconnect on, the alarm
    // comes as a disconnect window with a 25 s countdown.
    rig.settings.alarmMoney = 0.05;
    rig.settings.autoDisconnect = true;
    rig.settings.autoDisconnectTime = 25;
    Meter& meter = rig.start();
    bool timingWhenWindowCloses = true;
    rig.prompts.whileOpen = [&](const QString& kind) {
        if (kind != u"disconnect")
            return;
        // Hanging up from inside the window and running 10 s lets the ticks end timing before the
        // window closes.
        rig.prompts.hangUpLine();
        rig.run(10);
        timingWhenWindowCloses = meter.state().timing;
    };
    rig.line.connected();
    rig.run(60);

    QCOMPARE(rig.prompts.texts(QStringLiteral("disconnect")),
             QStringList{QStringLiteral("You have spent more than £00.05")});
    QCOMPARE(rig.prompts.countdown, 25);
    QCOMPARE(rig.line.hungUp, QStringList{QStringLiteral("1")});
    QVERIFY(!timingWhenWindowCloses);
    QVERIFY(!meter.state().timing);
    QVERIFY(rig.settings.alarmSounded);
    // One window and one record: the outer tick raised no second alarm and started no new
    // connection.
    QCOMPARE(rig.prompts.shown.size(), 1);
    QCOMPARE(rig.records().size(), 1);
    // trayReady is true again once the window has closed.
    QVERIFY(meter.trayReady());
}

void TestMeter::neverDisconnectIsRemembered() {
    MeterRig rig;
    rig.settings.alarm = AlarmKind::Money;
    rig.settings.alarmMoney = 0.01;
    rig.settings.autoDisconnect = true;
    // The prompt's never option is chosen. It turns autoDisconnect off in memory and in the store,
    // and leaves the line up.
    rig.prompts.neverDisconnect = true;
    Meter& meter = rig.start();
    rig.line.connected();
    rig.run(10);

    QCOMPARE(rig.prompts.texts(QStringLiteral("disconnect")).size(), 1);
    QVERIFY(!rig.settings.autoDisconnect);
    QCOMPARE(storedSetting(QStringLiteral("Alarm"), QStringLiteral("AutoDisconnect")),
             QStringLiteral("0"));
    QVERIFY(meter.state().timing);
    QVERIFY(rig.line.hungUp.isEmpty());
}

// ---- ISP free time ----------------------------------------------------------------

// 60 free seconds, then 3.60 an hour (0.001 a second), no phone charge:
// a 100 s connection pays for 40 s, a second one of 50 s for its 50 s.
void TestMeter::ispFreeTimeChargedOncePerSecond() {
    MeterRig rig;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 60;
    rig.settings.costPerHour = 3.60;
    rig.settings.ispAlarm = true;
    setAllAmounts(rig.settings, 0);
    Meter& meter = rig.start();
    // The 60 free seconds show as 00:01:00, and the hourly cost is shown in pounds.
    QCOMPARE(meter.display().freeTimeLeft, QStringLiteral("00:01:00"));
    QCOMPARE(meter.display().ispCostPerHour, QStringLiteral("£03.60"));
    QList<double> sessionTimeAtAlarm;
    rig.prompts.whileOpen = [&](const QString&) {
        sessionTimeAtAlarm.append(meter.charges().sessionTime());
    };

    rig.line.connected();
    rig.run(100);
    rig.line.idle();
    rig.tick();
    QCOMPARE(rig.prompts.texts(QStringLiteral("alarm")),
             QStringList{QStringLiteral("You have run out of ISP free time")});
    // The free-time alarm comes at the tick where the session reaches 60 s.
    QCOMPARE(sessionTimeAtAlarm, QList<double>{60.0});
    // 40 of the 100 s are paid at 0.001 a second.
    QVERIFY(qFuzzyCompare(meter.charges().sessionMoney(), 0.04));

    rig.run(5);
    rig.line.connected();
    rig.run(50);
    rig.line.idle();
    rig.tick();
    QCOMPARE(meter.charges().sessionTime(), 150.0);
    // The second connection's 50 s are all paid, so the session money is 0.04 + 0.05.
    QVERIFY(qFuzzyCompare(meter.charges().sessionMoney(), 0.09));
    QCOMPARE(meter.display().freeTimeLeft, QStringLiteral("00:00:00"));
    // The second connection raises no new alarm, because the free time had already run out.
    QCOMPARE(rig.prompts.shown.size(), 1);
}

// The allowance of a new month starts full at the reset, even in the middle
// of a connection, and running out of it is reported again.
void TestMeter::monthlyResetRearmsFreeTimeAlarm() {
    MeterRig rig;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 0;
    rig.settings.freeTimePerMonth = 30;
    rig.settings.costPerHour = 3.60;
    rig.settings.ispAlarm = true;
    setAllAmounts(rig.settings, 0);
    rig.clock.setWallClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    Meter& meter = rig.start();
    QVERIFY(meter.state().freeTimeOut); // December's is used up already
    rig.line.connected();
    // Midnight comes a minute into the connection. The January reset refills 30 s, which the rest
    // of the two minutes uses up.
    rig.run(120);
    rig.line.idle();
    rig.tick();

    QCOMPARE(rig.prompts.texts(QStringLiteral("alarm")),
             QStringList{QStringLiteral("You have run out of ISP free time")});
    // The month is stored as its number, 1 for January.
    QCOMPARE(rig.settings.ispLastResetMonth, qint16(1));
    QCOMPARE(storedSetting(QStringLiteral("ISP Charges"), QStringLiteral("LastReset")),
             QStringLiteral("1"));
    // January's 30 s, used up by the hang-up, which wrote the totals back.
    QCOMPARE(storedSetting(QStringLiteral("ISP Charges"), QStringLiteral("FreeTimeLeft")),
             QStringLiteral("0"));
    // 120 s on the line, 30 of them free.
    QVERIFY(qFuzzyCompare(meter.charges().sessionMoney(), 0.09));
    QCOMPARE(meter.charges().freeTimeLeftNow(), 0.0);
}

// With no free time a month there is nothing to run out of: the monthly
// reset raises no alarm, connection or not.
void TestMeter::monthWithoutFreeTimeRaisesNoAlarm() {
    MeterRig rig;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 0;
    rig.settings.freeTimePerMonth = 0;
    rig.settings.ispAlarm = true;
    rig.clock.setWallClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    Meter& meter = rig.start();
    rig.run(120);

    QCOMPARE(rig.settings.ispLastResetMonth, qint16(1));
    // The reset still happens and its month is stored, but with nothing to refill, the free time
    // stays out and nothing is shown.
    QVERIFY(meter.state().freeTimeOut);
    QCOMPARE(rig.prompts.shown, QStringList());
}

// The monthly reset and the totals of three connections can't be saved:
// the user is told once, in words that say so, and timing goes on.
void TestMeter::unwritableStoreToldOnceNotPerConnection() {
    MeterRig rig;
    QVERIFY(QDir().mkpath(
        rig.folder.file(QStringLiteral("registry.db")))); // a store that can't be opened
    // Month 11 is not the month of the rig's clock (8 December 2025, as cumulativeReset checks),
    // so a monthly reset is due at start and has to be saved.
    rig.settings.ispLastResetMonth = 11;
    rig.settings.freeTimePerMonth = 3600;
    Meter& meter = rig.start();
    for (int i = 0; i < 3; ++i) {
        rig.line.connected();
        rig.run(10);
        rig.line.idle();
        rig.run(4);
    }

    const QStringList messages = rig.prompts.texts(QStringLiteral("message"));
    // One message covers the monthly reset's save and the saves of all three connections.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(
        messages[0].startsWith(QStringLiteral("The totals can't be saved in the settings store")),
        qPrintable(messages[0]));
    // The values that could not be saved stay queued in the writer.
    QVERIFY(meter.storeWriter().hasPending());
    QCOMPARE(rig.records().size(), 3);
    QCOMPARE(meter.charges().sessionTime(), 30.0);
    // In memory the free time holds the refilled 3600 s, though it could not be saved.
    QCOMPARE(rig.settings.freeTimeLeft, 3600.0);
}

// Values a run kept at exit that the next start could not write go in with
// that run's first save, before its own, and the file goes: a later start
// can't write them over newer ones.
void TestMeter::valuesKeptEarlierGoInWithTheFirstSave() {
    if (StoreWriteLock::shell().isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    MeterRig rig;
    // The store starts with a cumulative time of 100.
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("CumulativeTotal"),
                          QStringLiteral("Time"), QStringLiteral("100"));
    {
        SettingsWriter earlier(rig.store, [] { return 0.0; });
        // An earlier run's writer, with two values queued.
        earlier.queue(
            {{QStringLiteral("Alarm"), QStringLiteral("AutoDisconnect"), QStringLiteral("0")},
             {QStringLiteral("CumulativeTotal"), QStringLiteral("Time"), QStringLiteral("160")}});
        StoreWriteLock lock;
        QVERIFY(lock.hold(SettingsWriter::storePath()));
        // With the store locked, finish can't write, so it keeps both values in a file for the
        // next start.
        QCOMPARE(earlier.finish(0), SettingsWriter::Finish::KeptForNextTime);
    }
    rig.settings.cumulativeTime = 160; // as the start read it from the kept file
    rig.start();
    rig.line.connected();
    rig.run(10);
    rig.line.idle();
    rig.tick();

    // The total is the 160 s kept from the earlier run plus the 10 s connection; it is not built
    // on the 100 stored before.
    QCOMPARE(storedSetting(QStringLiteral("CumulativeTotal"), QStringLiteral("Time")),
             QStringLiteral("170"));
    QCOMPARE(storedSetting(QStringLiteral("Alarm"), QStringLiteral("AutoDisconnect")),
             QStringLiteral("0"));
    // The kept file is removed once its values are in the store.
    QVERIFY(!QFile::exists(SettingsWriter::keptPath()));
}

// ---- Resets ----------------------------------------------------------------------------

void TestMeter::sessionResetLogsAndGoesOnTiming() {
    MeterRig rig;
    rig.settings.cumulativeTime = 100;
    Meter& meter = rig.start();
    rig.line.connected();
    rig.run(30.5);

    // The first answer cancels the reset: the session time stays at 30 s and nothing is logged.
    rig.prompts.answers = {false};
    meter.sessionReset(true);
    QCOMPARE(meter.charges().sessionTime(), 30.0);
    QVERIFY(rig.records().isEmpty());

    rig.prompts.answers = {true};
    meter.sessionReset(true);
    QCOMPARE(rig.prompts.texts(QStringLiteral("okcancel")).last(),
             QStringLiteral("Are you sure you went to reset your total for this session? (It will "
                            "be retained in the "
                            "cumulative total)"));
    // Confirming logs the connection so far (30 s) and starts the session over while timing goes
    // on; the cumulative time becomes 100 + 30.
    QCOMPARE(rig.records().size(), 1);
    QCOMPARE(rig.records()[0][4], QByteArray("30"));
    QVERIFY(meter.state().timing);
    QCOMPARE(meter.display().sessionTime, QStringLiteral("00:00:00"));
    QCOMPARE(rig.settings.cumulativeTime, 130.0);

    rig.run(10);
    QCOMPARE(meter.display().sessionTime, QStringLiteral("00:00:10"));
    // The total adds the 10 s since the reset: 130 + 10 = 140 s, shown as 00:02:20.
    QCOMPARE(meter.display().totalTime, QStringLiteral("00:02:20"));
}

void TestMeter::cumulativeReset_data() {
    QTest::addColumn<bool>("alsoSession");
    QTest::addColumn<double>("sessionTime");
    QTest::addColumn<QString>("ctime");

    // With the session also reset, its 30 s go, and the total time reads 0.
    QTest::newRow("session too") << true << 0.0 << QStringLiteral("00:00:00");
    QTest::newRow("cumulative only") << false << 30.0 << QStringLiteral("00:00:30");
}

void TestMeter::cumulativeReset() {
    QFETCH(bool, alsoSession);
    QFETCH(double, sessionTime);
    QFETCH(QString, ctime);

    MeterRig rig;
    rig.settings.detectAutomatically = false;
    rig.settings.cumulativeMoney = 5;
    rig.settings.cumulativeTime = 100;
    // Any earlier day number will do here; the reset replaces it with today's.
    rig.settings.cumulativeLastReset = 45000;
    Meter& meter = rig.start();
    meter.startStop();
    rig.run(30);
    meter.startStop();

    // The first answer confirms the reset; the second says whether the session is reset too.
    rig.prompts.answers = {true, alsoSession};
    meter.cumulativeReset();
    QCOMPARE(rig.prompts.texts(QStringLiteral("okcancel")),
             QStringList{QStringLiteral("Are you sure you went to reset your cumulative total? ")});
    QCOMPARE(meter.charges().sessionTime(), sessionTime);
    QCOMPARE(rig.settings.cumulativeTime, 0.0);
    QCOMPARE(rig.settings.cumulativeMoney, 0.0);
    // When the session is kept, the total time shows its 30 s, since the cumulative part is now 0.
    QCOMPARE(meter.display().totalTime, ctime);
    // The reset day is the date on the rig's clock.
    QCOMPARE(rig.settings.cumulativeLastReset, DayNumber::fromDate(QDate(2025, 12, 8)));
    QCOMPARE(meter.display().lastReset,
             QLocale().toString(QDate(2025, 12, 8), QLocale::ShortFormat));
}

// ---- The log --------------------------------------------------------------------------

void TestMeter::logRecordBytes_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QByteArray>("bytes");

    // A record has ten fields, each ended by CR LF: the quoted program tag, #date#, #start#,
    // #finish#, seconds, money, the quoted profile, the quoted line, the failed flag and the
    // quoted comment. Timing starts at the first tick, 14:05:09, and the money for the 150.5 s,
    // 150.5 / 60 × 0.10, is written with all its digits.
    const QByteArray connected =
        "\"LINKTALLY\"\r\n#2025-12-08#\r\n#14:05:09#\r\n#14:07:39#\r\n150.5\r\n0."
        "25083333333333335\r\n"
        "\"Default\"\r\n\"Dial-up 1\"\r\n0\r\n\"Line was  slow, 2 calls\"\r\n";
    // A failed dial writes 0 s and 0.05, with start and finish both at 14:05:14, when the idle
    // line was seen.
    const QByteArray failed =
        "\"LINKTALLY\"\r\n#2025-12-08#\r\n#14:05:14#\r\n#14:05:14#\r\n0\r\n0.05\r\n"
        "\"Default\"\r\n\"Dial-up 1\"\r\n1\r\n\"Line was  slow, 2 calls\"\r\n";
    QTest::newRow("connection") << QStringLiteral("en_GB") << false << connected;
    QTest::newRow("failed dial") << QStringLiteral("en_GB") << true << failed;
    // Under a comma-decimal locale the bytes are the same, because numbers are written in
    // invariant form.
    QTest::newRow("connection, comma locale") << QStringLiteral("de_DE") << false << connected;
    QTest::newRow("failed dial, comma locale") << QStringLiteral("de_DE") << true << failed;
}

void TestMeter::logRecordBytes() {
    QFETCH(QString, locale);
    QFETCH(bool, failed);
    QFETCH(QByteArray, bytes);

    const LocaleGuard guard(locale);
    MeterRig rig;
    rig.settings.logComments = true;
    // The comment's CR and LF each become a space in the record, as the two spaces in the expected
    // bytes show.
    rig.prompts.inputs = {QStringLiteral("Line was\r\nslow, 2 calls")};
    rig.clock.setWallClock(QDateTime(QDate(2025, 12, 8), QTime(14, 5, 8, 500)));
    Meter& meter = rig.start();
    bool trayReadyDuringPrompt = true;
    rig.prompts.whileOpen = [&](const QString&) { trayReadyDuringPrompt = meter.trayReady(); };

    if (failed) {
        rig.line.dialling(QStringLiteral("Dial-up 1"));
        rig.run(5.5);
    } else {
        rig.line.connected(QStringLiteral("Dial-up 1"));
        rig.run(150.5);
        QCOMPARE(meter.display().sessionMoney, QStringLiteral("£00.25")); // 150 s so far
    }
    rig.line.idle();
    rig.tick();

    QCOMPARE(rig.logBytes(), bytes);
    // Exactly one prompt is shown: the comment box, with the program name in its title.
    QCOMPARE(rig.prompts.shown,
             QStringList{QStringLiteral(
                 "input|Linktally - Comments|What comments would you like to add to the log "
                 "for this dial?")});
    // The tray reports not ready while the comment prompt is open, and ready again once it closes.
    QVERIFY(!trayReadyDuringPrompt);
    QVERIFY(meter.trayReady());
    // The log file is created readable and writable by its owner only.
    QCOMPARE(QFile::permissions(rig.log.path()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestMeter::logSwitches_data() {
    QTest::addColumn<bool>("logEnabled");
    QTest::addColumn<bool>("logFails");
    QTest::addColumn<bool>("failedDial");
    QTest::addColumn<int>("records");

    // logEnabled governs connections and logFails governs failed dials, each on its own: a failed
    // dial is still logged with logging off if logFails is on.
    QTest::newRow("connection logged") << true << true << false << 1;
    QTest::newRow("logging off: connection not logged") << false << true << false << 0;
    QTest::newRow("logging off: failed dial still logged") << false << true << true << 1;
    QTest::newRow("failed dials not logged") << true << false << true << 0;
}

void TestMeter::logSwitches() {
    QFETCH(bool, logEnabled);
    QFETCH(bool, logFails);
    QFETCH(bool, failedDial);
    QFETCH(int, records);

    MeterRig rig;
    rig.settings.logEnabled = logEnabled;
    rig.settings.logFails = logFails;
    rig.settings.logComments = true;
    Meter& meter = rig.start();
    rig.line.dialling();
    rig.run(2);
    if (!failedDial) {
        rig.line.connected();
        rig.run(10);
    }
    rig.line.idle();
    rig.run(1);

    QCOMPARE(rig.records().size(), records);
    // A comment is asked for only when a record is written.
    QCOMPARE(rig.prompts.texts(QStringLiteral("input")).size(),
             records); // no comment asked for an unlogged dial
    QCOMPARE(meter.charges().sessionTime(), failedDial ? 0.0 : 10.0);
}

void TestMeter::failedDialNamesTheDialledLine() {
    MeterRig rig;
    rig.start();
    rig.line.connected(QStringLiteral("work"));
    rig.run(10);
    rig.line.idle();
    rig.run(1);
    rig.line.dialling(QStringLiteral("home"));
    rig.run(3);
    rig.line.idle();
    rig.run(1);

    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0][7], QByteArray("\"work\""));
    QCOMPARE(records[1][7], QByteArray("\"home\""));
    // The failed dial's record names the line that was dialled, not the one connected before.
    QCOMPARE(records[1][8], QByteArray("1"));
}

// The window keeps ticking while the comment box is open: a dial made
// meanwhile is timed from the start, and each record reaches the file whole.
void TestMeter::newDialWhileCommentPromptIsOpenIsTimed() {
    MeterRig rig;
    rig.settings.logComments = true;
    rig.prompts.inputs = {QStringLiteral("first"), QStringLiteral("second")};
    Meter& meter = rig.start();
    bool redialled = false;
    // Runs while the first comment box is open, and only once: the line reconnects and 10 s are
    // run.
    rig.prompts.whileOpen = [&](const QString&) {
        if (redialled)
            return;
        redialled = true;
        rig.line.connected(QStringLiteral("again"));
        rig.run(10);
    };
    rig.line.connected(QStringLiteral("once"));
    rig.run(30);
    rig.line.idle();
    rig.tick();
    // After the first box closes, the second connection is being timed.
    QVERIFY(meter.state().timing);
    rig.run(10);
    rig.line.idle();
    rig.tick();

    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0][7] + records[0][9], QByteArray("\"once\"\"first\""));
    QCOMPARE(records[1][7] + records[1][9], QByteArray("\"again\"\"second\""));
    // The second connection is timed from when it came up inside the box, 10 s there and 10 s
    // after, 20 s in all; the session holds 30 + 20 s.
    QCOMPARE(records[1][4], QByteArray("20"));
    QCOMPARE(meter.charges().sessionTime(), 50.0);
}

void TestMeter::unwritableLogIsReportedAndLaterAppendsWork_data() {
    QTest::addColumn<bool>("exitMeanwhile");
    QTest::newRow("the record waits in memory") << false;
    QTest::newRow("kept in a file at exit") << true;
}

void TestMeter::unwritableLogIsReportedAndLaterAppendsWork() {
    QFETCH(bool, exitMeanwhile);
    MeterRig rig;
    Meter& meter = rig.start();
    // A directory at the log's path makes opening it as a file fail.
    QVERIFY(QDir().mkpath(rig.log.path())); // log.dat can't be opened as a file
    rig.line.connected();
    rig.run(10);
    rig.line.idle();
    rig.run(1);
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             QStringList{QStringLiteral("Unable to open log file")});
    QCOMPARE(meter.charges().sessionTime(), 10.0);
    if (exitMeanwhile) {
        // At exit the waiting record is kept in a file at pendingPath, and the message names that
        // file.
        meter.closeSession();
        const QString told = rig.prompts.texts(QStringLiteral("message")).value(1);
        QVERIFY(told.startsWith(QStringLiteral("Unable to open log file")));
        QVERIFY2(told.contains(rig.log.pendingPath()), qPrintable(told));
    }

    // Removing the directory lets the log be opened again.
    QVERIFY(QDir().rmdir(rig.log.path()));
    rig.line.connected();
    rig.run(5);
    rig.line.idle();
    rig.run(1);
    // The record that waited went in first, told of once for all the retries.
    QCOMPARE(rig.records().size(), 2);
    QCOMPARE(rig.records()[0][4], QByteArray("10"));
    QCOMPARE(rig.records()[1][4], QByteArray("5"));
    // One message is shown when the log first fails, and a second only when closeSession kept the
    // record in a file.
    QCOMPARE(rig.prompts.shown.size(), exitMeanwhile ? 2 : 1);
    // The pending file is removed once its record has been appended.
    QVERIFY(!QFile::exists(rig.log.pendingPath()));
}

QTEST_GUILESS_MAIN(TestMeter)
#include "tst_meter.moc"
