// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "LogSummary.h"
#include "MonthProjection.h"
#include "ReportsFixture.h"
#include "SummaryText.h"
#include "TempDataFolder.h"

#include <QTest>

using ReportsFixture::Row;

namespace {

// Three dials: one in March and two in April, and the 2 April dial failed. In the expected table
// the failed dial's 3600 s and $2 still count in April's time and cost.
const QList<Row> kRows = {
    {QDate(2024, 3, 10), 600, 1.5},
    {QDate(2024, 4, 2), 3600, 2, "Default", "MyISP", true},
    {QDate(2024, 4, 9), 1800, 0.25},
};

// April's time is 3600 + 1800 = 5400 s = 01:30:00 and its cost 2 + 0.25 = $2.25. The totals add
// March's 600 s and $1.50.
const QByteArray kTable = "period   dials  failed      time    cost\n"
                          "----------------------------------------\n"
                          "2024-03      1       0  00:10:00  $01.50\n"
                          "2024-04      2       1  01:30:00  $02.25\n"
                          "----------------------------------------\n"
                          "total        3       1  01:40:00  $03.75\n";

} // namespace

class TestSummaryText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Local time without changes of clocks, so that half of April is 15 days.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void monthlyTable_data();
    void monthlyTable();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestSummaryText::monthlyTable_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("text");
    // On 16 April 15 of 30 days are gone, so April's $2.25 and 01:30:00 double to $04.50 and
    // 03:00:00. They appear on a line after a blank one.
    QTest::newRow("half of April gone")
        << QDateTime(QDate(2024, 4, 16), QTime(0, 0))
        << kTable + "\n2024-04 so far: $02.25 in 01:30:00; at this pace by the month's end: "
                    "$04.50 in 03:00:00\n";
    // May has no dials, so the text is the table alone.
    QTest::newRow("a month without dials: no projection")
        << QDateTime(QDate(2024, 5, 16), QTime(0, 0)) << kTable;
}

void TestSummaryText::monthlyTable() {
    QFETCH(QDateTime, now);
    const ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows);
    QVERIFY(shown.written);
    const LogSummary summary(shown.view, LogSummary::Period::Monthly);
    // The projection is built without free hours, from the usages usagesOf takes from the shown
    // log.
    const MonthProjection projection(MonthProjection::usagesOf(shown.view), now);
    QTEST(SummaryText::text(summary, shown.view, &projection), "text");
}

QTEST_GUILESS_MAIN(TestSummaryText)
#include "tst_summarytext.moc"
