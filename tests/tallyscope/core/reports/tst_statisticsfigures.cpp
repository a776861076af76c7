// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "ReportsFixture.h"
#include "StatisticsFigures.h"
#include "TempDataFolder.h"

#include <QTest>

using ReportsFixture::Row;

namespace {

// 2000-03-15 is a Wednesday.
const QDate kWednesday(2000, 3, 15);

// Ten of December's 31 days gone by.
const QDateTime kDecember11(QDate(2026, 12, 11), QTime(0, 0));

QStringList monthTexts(const StatisticsFigures::ThisMonth& m) {
    return {m.costSoFar, m.timeSoFar, m.projectedCost, m.projectedTime, m.freeTimeRunsOut};
}

} // namespace

class TestStatisticsFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void figures_data();
    void figures();
    void costBeyondTheLargestNumberIsShown();
    void nothingShownChangesNothing();
    void datesOutOfOrderLeaveTheAveragesAlone();
    void thisMonth_data();
    void thisMonth();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestStatisticsFigures::figures_data() {
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<LogOrder>("order");
    QTest::addColumn<QStringList>("perDial"); // dials, time, cost, failure rate
    QTest::addColumn<QStringList>("perDay");
    QTest::addColumn<QStringList>("perMonth");
    QTest::addColumn<qint64>("days");

    const QList<Row> wednesday = {{kWednesday, 2400, 0.83}};
    QTest::newRow("one 40-minute Wednesday dial")
        << wednesday << LogOrder::OldestFirst << QStringList{"1", "00:40:00", "$00.83", "00.0%"}
        << QStringList{"1.0", "00:40:00", "$00.83"} << QStringList{"30.0", "20:00:00", "$24.90"}
        << qint64(1);
    const QList<Row> oneFailed = {
        {kWednesday, 60, 1}, {kWednesday, 0, 0, "Default", "MyISP", true}, {kWednesday, 120, 2}};
    QTest::newRow("one of three failed")
        << oneFailed << LogOrder::OldestFirst << QStringList{"3", "00:01:00", "$01.00", "33.3%"}
        << QStringList{"3.0", "00:03:00", "$03.00"} << QStringList{"90.0", "01:30:00", "$90.00"}
        << qint64(1);
    const QList<Row> march = {{QDate(2000, 3, 1), 600, 1}, {QDate(2000, 3, 10), 600, 1}};
    QTest::newRow("1 and 10 March: ten days")
        << march << LogOrder::OldestFirst << QStringList{"2", "00:10:00", "$01.00", "00.0%"}
        << QStringList{"0.2", "00:02:00", "$00.20"} << QStringList{"6.0", "01:00:00", "$06.00"}
        << qint64(10);
    // Newest first, the first entry listed is 10 March: the span must still start on 1 March.
    QTest::newRow("newest first: the same figures")
        << march << LogOrder::NewestFirst << QStringList{"2", "00:10:00", "$01.00", "00.0%"}
        << QStringList{"0.2", "00:02:00", "$00.20"} << QStringList{"6.0", "01:00:00", "$06.00"}
        << qint64(10);
    QTest::newRow("every dial failed")
        << QList<Row>{{kWednesday, 0, 0, "Default", "MyISP", true}} << LogOrder::OldestFirst
        << QStringList{"1", "00:00:00", "$00.00", "100.0%"}
        << QStringList{"1.0", "00:00:00", "$00.00"} << QStringList{"30.0", "00:00:00", "$00.00"}
        << qint64(1);
}

void TestStatisticsFigures::thisMonth_data() {
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("freeSeconds"); // 0: no limit
    QTest::addColumn<QStringList>("texts");  // cost, time, both projected, free time

    // 30 minutes and $3.10 in the first ten days, none of November's or
    // January's: at that pace 3.1 times as much by the 31st.
    const QList<Row> december = {{QDate(2026, 11, 30), 3600, 5},
                                 {QDate(2026, 12, 2), 600, 1},
                                 {QDate(2026, 12, 5), 1200, 2.10},
                                 {QDate(2027, 1, 1), 3600, 5}};
    const QStringList soFar = {"$03.10", "00:30:00", "$09.61", "01:33:00"};
    QTest::newRow("no limit") << december << kDecember11 << 0.0 << soFar + QStringList{"No limit"};
    // Half an hour a ten days: the second half hour lasts to the 21st.
    QTest::newRow("one free hour")
        << december << kDecember11 << 3600.0 << soFar + QStringList{"21/12/2026 00:00"};
    // 600 s on the 2nd, then 300 s into the dial of the 5th, begun 14:05:09.
    QTest::newRow("a quarter hour, used up")
        << december << kDecember11 << 900.0 << soFar + QStringList{"Used up 05/12/2026 14:10"};
    QTest::newRow("ten hours last the month")
        << december << kDecember11 << 36000.0 << soFar + QStringList{"Not this month"};
    QList<Row> twoProfiles = december;
    twoProfiles[2].profile = QStringLiteral("Work");
    QTest::newRow("two profiles") << twoProfiles << kDecember11 << 3600.0
                                  << soFar + QStringList{"Several profiles: filter one"};
    QTest::newRow("no dial this month")
        << december << QDateTime(QDate(2027, 2, 10), QTime(9, 0)) << 3600.0
        << QStringList{"$00.00", "00:00:00", "$00.00", "00:00:00", "No dials this month"};
    // A dial an hour into the month counts as a day's pace, not a month's.
    QTest::newRow("first hour of the month")
        << QList<Row>{{QDate(2026, 12, 1), 600, 1, "Default", "MyISP", false, {}, QTime(0, 0)}}
        << QDateTime(QDate(2026, 12, 1), QTime(1, 0)) << 0.0
        << QStringList{"$01.00", "00:10:00", "$31.00", "05:10:00", "No limit"};
}

// The month's figures from the shown dials on a fixed "now"; the free time
// is asked of the profile the month's dials share.
void TestStatisticsFigures::thisMonth() {
    QFETCH(QList<Row>, rows);
    QFETCH(QDateTime, now);
    QFETCH(double, freeSeconds);
    QFETCH(QStringList, texts);
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), rows);
    QStringList asked;
    const auto freeTimeOf = [&](const QString& profile) -> std::optional<double> {
        asked << profile;
        return freeSeconds > 0 ? std::optional<double>(freeSeconds) : std::nullopt;
    };
    QCOMPARE(monthTexts(StatisticsFigures::thisMonth(shown.view, now, freeTimeOf)), texts);
    QVERIFY(asked.isEmpty() || asked == QStringList{"Default"});
}

void TestStatisticsFigures::figures() {
    QFETCH(QList<Row>, rows);
    QFETCH(LogOrder, order);
    QFETCH(QStringList, perDial);
    QFETCH(QStringList, perDay);
    QFETCH(QStringList, perMonth);
    QFETCH(qint64, days);

    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), rows, order);
    QVERIFY(shown.written);
    const std::optional<StatisticsFigures> f = StatisticsFigures::reCalc(shown.view);
    QVERIFY(f);
    QCOMPARE(
        (QStringList{f->totalDials, f->averageTimePerDial, f->averageCostPerDial, f->failureRate}),
        perDial);
    QVERIFY(f->perDay && f->perMonth);
    QCOMPARE((QStringList{f->perDay->dials, f->perDay->time, f->perDay->cost}), perDay);
    QCOMPARE((QStringList{f->perMonth->dials, f->perMonth->time, f->perMonth->cost}), perMonth);
    QCOMPARE(StatisticsFigures::daysCovered(shown.view), days);
    QCOMPARE(f->dayTotals, shown.view.dayTotals());
}

// A cost near the largest number, over a one-day log: a month of it is
// beyond a double, yet every figure is shown, and the cost in full.
void TestStatisticsFigures::costBeyondTheLargestNumberIsShown() {
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), {{kWednesday, 600, 1.7e308}});
    const std::optional<StatisticsFigures> f = StatisticsFigures::reCalc(shown.view);
    QVERIFY(f && f->perDay && f->perMonth);
    QCOMPARE(f->perDay->cost, u'$' + QString::number(1.7e308, 'f', 2));
    QCOMPARE(f->perMonth->dials, QStringLiteral("30.0"));
    QCOMPARE(f->perMonth->time, QStringLiteral("05:00:00"));
    const QString cost = f->perMonth->cost; // 5.1e309: 310 digits before the point
    QVERIFY2(cost.startsWith(QStringLiteral("$5099999999999999")) && cost.size() == 1 + 310 + 3 &&
                 cost.endsWith(QStringLiteral(".00")),
             qPrintable(cost));
}

void TestStatisticsFigures::nothingShownChangesNothing() {
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), {{kWednesday, 60, 1}});
    LogFilter none;
    none.profile = QStringLiteral("nobody");
    shown.view.displayLog(none);
    QCOMPARE(shown.view.shownCount(), 0);
    QVERIFY(!StatisticsFigures::reCalc(shown.view));
}

// The log's last entry is older than the entries shown: no day count, so
// no "inf" or "nan" per day or month; the per-dial figures still come.
void TestStatisticsFigures::datesOutOfOrderLeaveTheAveragesAlone() {
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), {{QDate(2000, 3, 10), 600, 1},
                                                               {QDate(2000, 3, 1), 600, 1, "Old"}});
    LogFilter onlyDefault;
    onlyDefault.profile = QStringLiteral("Default");
    shown.view.displayLog(onlyDefault);
    QVERIFY(StatisticsFigures::daysCovered(shown.view) <= 0);
    const std::optional<StatisticsFigures> f = StatisticsFigures::reCalc(shown.view);
    QVERIFY(f);
    QCOMPARE(f->totalDials, QStringLiteral("1"));
    QVERIFY(!f->perDay);
    QVERIFY(!f->perMonth);
}

QTEST_GUILESS_MAIN(TestStatisticsFigures)
#include "tst_statisticsfigures.moc"
