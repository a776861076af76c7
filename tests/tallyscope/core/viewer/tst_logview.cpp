// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "LocaleGuard.h"
#include "LogFixture.h"
#include "LogView.h"
#include "SortedLog.h"
#include "TempDataFolder.h"
#include "ViewerSettings.h"
#include "ViewerText.h"

#include <QFile>
#include <QTest>

#include <bit>
#include <limits>

namespace {

using LogFixture::Row;

// 2000-03-13 is a Monday.
const QList<Row> kRows = {
    {QDate(2000, 3, 13), 1.50, "Default", "MyISP", false},    // 1
    {QDate(2000, 3, 14), 1.51, "default", "myisp", false},    // 2
    {QDate(2000, 3, 15), 0.20, "Work", "MyISP", true, 0},     // 3
    {QDate(2000, 3, 15), 3.00, "Work", "Other", false, 1200}, // 4
    {QDate(2000, 3, 19), 0.00, "Default", "MyISP", false},    // 5
};

// Gives the day number that LogEntry dates and LogView's date figures use, so expected dates
// compare directly.
double day(int y, int m, int d) {
    return DayNumber::fromDate(QDate(y, m, d));
}

// A log long enough to be refreshed on two threads: two entries a day
// from 2000-01-01 on, amounts whose sums in doubles depend on the order
// they are added in (the first is far larger than the rest), failed dials,
// two profiles and connections, and now and then an entry with no date.
QByteArray splitFixture(int count) {
    // Month 13, day 45 cannot be a date, so this record is read without one. It is a failed $9.99
    // dial of the Work profile.
    const QByteArray undated =
        "\"LINKTALLY\"\r\n#2000-13-45#\r\n#14:05:09#\r\n#14:45:10#\r\n999\r\n9.99\r\n"
        "\"Work\"\r\n\"MyISP\"\r\n1\r\n\"\"\r\n";
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        // For 1001 records, i = 13, 110, …, 983 gives 11 undated records. They still use up their
        // index, so every dated entry keeps the date i / 2 gives it.
        if (i % 97 == 13) {
            bytes += undated;
            continue;
        }
        LogEntry e;
        // Integer division puts two entries on each day: i = 0 and 1 fall on 1 January, 2 and 3 on
        // the 2nd.
        e.dateStarted = day(2000, 1, 1) + i / 2;
        e.timeStarted = 0.5;
        e.timeFinished = 0.6;
        // The first entry's 3.0e15 s and 1.0e14 cost dwarf the rest, so small amounts added after
        // them lose low bits. Summing two halves and then joining them, instead of one walk, could
        // change the totals' last bits.
        e.duration = i == 0 ? 3.0e15 : 1 + (i * 53) % 3599;
        // Costs run from 0.01 to 1.01; for i = 1, 37 / 100 + 0.01 = 0.38.
        e.cost = i == 0 ? 1.0e14 : ((i * 37) % 101) / 100.0 + 0.01;
        // Every third entry is Work, every fifth uses Other, and every seventh failed, entry 0
        // included.
        e.profile = i % 3 ? QStringLiteral("Default") : QStringLiteral("Work");
        e.connectionName = i % 5 ? QStringLiteral("MyISP") : QStringLiteral("Other");
        e.failed = i % 7 == 0;
        bytes += LogFormat::record(e);
    }
    return bytes;
}

// Every figure of a refresh, doubles by their bits.
QList<quint64> figuresOf(const LogView& view) {
    // QCOMPARE on doubles allows a small relative difference. Compared as their bits, any
    // difference down to the last bit fails.
    QList<quint64> figures = {quint64(view.shownCount()),
                              quint64(view.failedShown()),
                              std::bit_cast<quint64>(view.shownTime()),
                              std::bit_cast<quint64>(view.shownCost()),
                              std::bit_cast<quint64>(view.firstShownDate()),
                              std::bit_cast<quint64>(view.earliestShownDate()),
                              std::bit_cast<quint64>(view.lastLogDate())};
    // The day totals follow the fixed figures. In the tests below they hold seven durations,
    // Monday first.
    for (double total : view.dayTotals())
        figures.append(std::bit_cast<quint64>(total));
    return figures;
}

} // namespace

// Lets LogFilter be a test-data column that QFETCH can fetch.
Q_DECLARE_METATYPE(LogFilter)

class TestLogView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test function, and each of its data rows, starts from a fresh folder holding the five
    // kRows entries. Tests that need other content overwrite or append to log.dat.
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        QVERIFY(LogFixture::writeLog(m_folder->file("log.dat"), kRows));
    }
    void cleanup() { m_folder.reset(); }

    void filters_data();
    void filters();
    void invalidDateChangesNothing_data();
    void invalidDateChangesNothing();
    void figuresOfTheLastRefresh();
    void entriesWithoutADateAreOnlyListed();
    void sumsBeyondTheLargestDouble_data();
    void sumsBeyondTheLargestDouble();
    void twoThreadsGiveTheFiguresOfOne_data();
    void twoThreadsGiveTheFiguresOfOne();
    void emptyLog();
    void cellTexts();
    void moneyAndPeriods();
    void connectionNamesKeepLetterCase();
    void deleteKeepsTheShownListValid();
    void settingsFromTheRegistry();
    void freeTimeFromTheRegistry_data();
    void freeTimeFromTheRegistry();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

// Expected lists hold entry numbers, counted from 1, in the order shown.
void TestLogView::filters_data() {
    QTest::addColumn<LogFilter>("filter");
    QTest::addColumn<LogOrder>("order");
    QTest::addColumn<QList<qsizetype>>("shown");
    const LogFilter all;
    // Copies the default filter and applies one lambda, so each row differs from "all" only in
    // what that lambda sets. The lambdas set several fields with comma expressions.
    auto with = [&](auto change) {
        LogFilter f = all;
        change(f);
        return f;
    };
    QTest::newRow("everything, log order")
        << all << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 3, 4, 5};
    QTest::newRow("everything, newest first")
        << all << LogOrder::NewestFirst << QList<qsizetype>{5, 4, 3, 2, 1};
    // 15 March is included: entries 3 and 4 of that day show, while entry 5 of the 19th does not.
    QTest::newRow("before includes its own date")
        << with([](LogFilter& f) { f.beforeTicked = true, f.before = "15/03/2000"; })
        << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 3, 4};
    QTest::newRow("after includes its own date")
        << with([](LogFilter& f) { f.afterTicked = true, f.after = "15/03/2000"; })
        << LogOrder::OldestFirst << QList<qsizetype>{3, 4, 5};
    QTest::newRow("unticked date is not used")
        << with([](LogFilter& f) { f.before = "01/01/1999", f.after = "rubbish"; })
        << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 3, 4, 5};
    // Under en_GB, "14/3/00" reads as 14 March 2000, which keeps the first two entries.
    QTest::newRow("two-digit year, one-digit month")
        << with([](LogFilter& f) { f.beforeTicked = true, f.before = "14/3/00"; })
        << LogOrder::OldestFirst << QList<qsizetype>{1, 2};
    // An entry shows only when its cost is above the threshold, and a currency symbol in the text
    // is accepted.
    QTest::newRow("threshold 1.50 hides 1.50, shows 1.51")
        << with([](LogFilter& f) { f.cost = "$1.50"; }) << LogOrder::OldestFirst
        << QList<qsizetype>{2, 4};
    // Unreadable text sets no threshold, so even entry 5's 0.00 shows.
    QTest::newRow("threshold of letters filters nothing")
        << with([](LogFilter& f) { f.cost = "lots"; }) << LogOrder::OldestFirst
        << QList<qsizetype>{1, 2, 3, 4, 5};
    // ALL, like any below, means every profile.
    QTest::newRow("profile ALL") << with([](LogFilter& f) { f.profile = "ALL"; })
                                 << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 3, 4, 5};
    QTest::newRow("profile any") << with([](LogFilter& f) { f.profile = "any"; })
                                 << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 3, 4, 5};
    // Profiles match whatever their letter case: entries 1 and 5 (Default) and 2 (default).
    QTest::newRow("profile default matches Default")
        << with([](LogFilter& f) { f.profile = "default"; }) << LogOrder::OldestFirst
        << QList<qsizetype>{1, 2, 5};
    // Connections match whatever their letter case too; only entry 4 uses Other.
    QTest::newRow("connection myisp matches MyISP")
        << with([](LogFilter& f) { f.connection = "myisp"; }) << LogOrder::OldestFirst
        << QList<qsizetype>{1, 2, 3, 5};
    QTest::newRow("failed only") << with([](LogFilter& f) { f.showSuccessful = false; })
                                 << LogOrder::OldestFirst << QList<qsizetype>{3};
    QTest::newRow("successful only") << with([](LogFilter& f) { f.showFailed = false; })
                                     << LogOrder::OldestFirst << QList<qsizetype>{1, 2, 4, 5};
    // "work" picks entries 3 and 4, and both cost more than 0.1. Dropping failed dials then leaves
    // entry 4.
    QTest::newRow("filters together")
        << with([](LogFilter& f) { f.profile = "work", f.cost = "0.1", f.showFailed = false; })
        << LogOrder::NewestFirst << QList<qsizetype>{4};
}

void TestLogView::filters() {
    QFETCH(LogFilter, filter);
    QFETCH(LogOrder, order);
    QFETCH(QList<qsizetype>, shown);
    LinktallyLog log;
    LogView view(log, "$");
    QCOMPARE(view.displayLog(filter, order), LogView::Refresh::Done);
    QCOMPARE(view.shownIndexes(), shown);
    // Every kRows entry has a date, so the count equals the number of entries listed.
    QCOMPARE(view.shownCount(), shown.size());
}

void TestLogView::twoThreadsGiveTheFiguresOfOne_data() {
    QTest::addColumn<LogFilter>("filter");
    QTest::addColumn<LogOrder>("order");
    const LogFilter all;
    auto with = [&](auto change) {
        LogFilter f = all;
        change(f);
        return f;
    };
    QTest::newRow("everything, log order") << all << LogOrder::OldestFirst;
    QTest::newRow("everything, newest first") << all << LogOrder::NewestFirst;
    QTest::newRow("only the later half shows")
        << with([](LogFilter& f) { f.afterTicked = true, f.after = "15/06/2000"; })
        << LogOrder::OldestFirst;
    QTest::newRow("only the earlier half shows, newest first")
        << with([](LogFilter& f) { f.beforeTicked = true, f.before = "15/06/2000"; })
        << LogOrder::NewestFirst;
    QTest::newRow("failed, costing more than 0.5")
        << with([](LogFilter& f) { f.showSuccessful = false, f.cost = "0.5"; })
        << LogOrder::NewestFirst;
    // OTHER matches Other whatever the letter case.
    QTest::newRow("profile and connection")
        << with([](LogFilter& f) { f.profile = "work", f.connection = "OTHER"; })
        << LogOrder::OldestFirst;
    // No cost, not even the first entry's 1.0e14, is above 1e300.
    QTest::newRow("nothing shows")
        << with([](LogFilter& f) { f.cost = "1e300"; }) << LogOrder::OldestFirst;
}

// A long log's refresh filters the list's halves on two threads: the list,
// its sorted order and every figure must be those of a single walk, the
// sums of doubles to the last bit.
void TestLogView::twoThreadsGiveTheFiguresOfOne() {
    QFETCH(LogFilter, filter);
    QFETCH(LogOrder, order);
    QFile file(m_folder->file("log.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Replaces the kRows log with 1001 records.
    QVERIFY(file.write(splitFixture(1001)) > 0);
    file.close();
    LinktallyLog log;
    LogView split(log, "$");
    // Both views read the same log. split is set so that its refresh takes the two-thread path,
    // and single so that it never does.
    split.setSplitFrom(2);
    LogView single(log, "$");
    single.setSplitFrom(std::numeric_limits<qsizetype>::max());

    QCOMPARE(split.displayLog(filter, order), LogView::Refresh::Done);
    QCOMPARE(single.displayLog(filter, order), LogView::Refresh::Done);
    QCOMPARE(split.shownIndexes(), single.shownIndexes());
    // The figures are compared as bits, so a sum taken in another order fails here.
    QCOMPARE(figuresOf(split), figuresOf(single));
    // Sorting the shown entries by profile, descending, must give the same order from both views.
    QCOMPARE(SortedLog().shownSorted(split, LogColumn::Profile, Qt::DescendingOrder),
             SortedLog().shownSorted(single, LogColumn::Profile, Qt::DescendingOrder));
}

void TestLogView::invalidDateChangesNothing_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("expected");
    QTest::newRow("before") << true << int(LogView::Refresh::InvalidBefore);
    QTest::newRow("after") << false << int(LogView::Refresh::InvalidAfter);
}

// A refresh with an impossible date reports which date is wrong and leaves the list as it was. The
// list still holds entries 3 and 4 of the Work filter, though the profile was also changed to Any.
void TestLogView::invalidDateChangesNothing() {
    QFETCH(bool, before);
    QFETCH(int, expected);
    LinktallyLog log;
    LogView view(log, "$");
    LogFilter filter;
    filter.profile = "Work";
    view.displayLog(filter);
    (before ? filter.beforeTicked : filter.afterTicked) = true;
    (before ? filter.before : filter.after) = "31/02/2000";
    filter.profile = "Any";
    QCOMPARE(int(view.displayLog(filter)), expected);
    QCOMPARE(view.shownIndexes(), (QList<qsizetype>{3, 4}));
}

// Ticked before 15 March and shown newest first, the first four entries show, one of them failed.
void TestLogView::figuresOfTheLastRefresh() {
    LinktallyLog log;
    LogView view(log, "$");
    LogFilter filter;
    filter.beforeTicked = true;
    filter.before = "15/03/2000";
    view.displayLog(filter, LogOrder::NewestFirst);
    QCOMPARE(view.shownCount(), 4);
    QCOMPARE(view.failedShown(), 1);
    QCOMPARE(view.shownTime(), 600.0 + 600 + 0 + 1200);
    QCOMPARE(view.shownCost(), 1.50 + 1.51 + 0.20 + 3.00);
    // The first shown date belongs to the first entry in shown order; the earliest is the smallest
    // date shown.
    QCOMPARE(view.firstShownDate(), day(2000, 3, 15)); // newest first
    QCOMPARE(view.earliestShownDate(), day(2000, 3, 13));
    // Entry 5 of the 19th is hidden, yet it still gives this date.
    QCOMPARE(view.lastLogDate(), day(2000, 3, 19)); // whatever the filter
    // Durations by weekday from Monday: 600 on Monday, 600 on Tuesday and 0 + 1200 on Wednesday.
    // Sunday's entry is filtered out.
    const std::array<double, 7> days = {600, 600, 1200, 0, 0, 0, 0};
    QCOMPARE(view.dayTotals(), days);
    // The span counts both ends, so 13 to 19 March is 7 days.
    QCOMPARE(ViewerText::periodSpan("d", view.earliestShownDate(), view.lastLogDate()), 7);
}

void TestLogView::sumsBeyondTheLargestDouble_data() {
    constexpr double kMax = std::numeric_limits<double>::max();
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("totalCostText");
    QTest::addColumn<QString>("totalTimeText");
    const QString largest = QString::number(kMax, 'f', 2);
    // 1e308 + 1e308 exceeds the largest double, so the total reads as that largest value.
    QTest::newRow("past the largest")
        << QList<double>{1e308, 1e308} << kMax << "$" + largest << "2500000000000:00:00";
    QTest::newRow("past the most negative")
        << QList<double>{-1e308, -1e308} << -kMax << "$-" + largest << "-2500000000000:00:00";
    // The running sum passes the largest double, yet the total is 1e308, the true sum. Holding the
    // largest value and then subtracting 1e308 would leave about 7.98e307 instead.
    QTest::newRow("past it and back")
        << QList<double>{1e308, 1e308, -1e308} << 1e308 << "$" + QString::number(1e308, 'f', 2)
        << "2500000000000:00:00";
}

// Each cost and duration is a finite number, but shown together they can
// sum past the largest double: the totals then read as the largest figure
// of their sign, never as infinity, which every text shows as "$00.00".
void TestLogView::sumsBeyondTheLargestDouble() {
    QFETCH(QList<double>, amounts);
    QFETCH(double, total);
    QFETCH(QString, totalCostText);
    QFETCH(QString, totalTimeText);
    QList<Row> rows;
    for (double amount : std::as_const(amounts))
        rows.append({QDate(2000, 3, 13), amount, "Home", "MyISP", false, amount});
    QVERIFY(LogFixture::writeLog(m_folder->file("log.dat"), rows));
    LinktallyLog log;
    LogView view(log, "$");
    QCOMPARE(view.displayLog(LogFilter()), LogView::Refresh::Done);
    QCOMPARE(view.shownCost(), total);
    QCOMPARE(view.shownTime(), total);
    QCOMPARE(view.formatMoney(view.shownCost()), totalCostText);
    QCOMPARE(DisplayFormats::formatDuration(view.shownTime()), totalTimeText);
}

// A record whose date could not be read (here a damaged one, a failed dial
// of $9.99, and one torn at the end) is listed but is no dial, and it is in
// no date range.
void TestLogView::entriesWithoutADateAreOnlyListed() {
    // Appends two records to the kRows log: a complete one with an impossible date, and the torn
    // start of another.
    QFile file(m_folder->file("log.dat"));
    QVERIFY(file.open(QIODevice::Append));
    file.write(
        "\"LINKTALLY\"\r\n#2000-13-45#\r\n#14:05:09#\r\n#14:45:10#\r\n999\r\n9.99\r\n\"Work\"\r\n"
        "\"MyISP\"\r\n1\r\n\"\"\r\n\"LINKTALLY\"\r\n#20");
    file.close();
    LinktallyLog log;
    LogView view(log, "$");
    view.displayLog(LogFilter(), LogOrder::NewestFirst);
    // Seven entries are listed, newest first: the five dated ones, the damaged record as 6 and the
    // torn one as 7.
    QCOMPARE(view.shownIndexes(), (QList<qsizetype>{7, 6, 5, 4, 3, 2, 1}));
    QCOMPARE(view.cellText(6, LogColumn::Date), QString());
    QCOMPARE(view.cellText(6, LogColumn::Cost), QStringLiteral("$09.99"));
    // Only the five dated entries count in the figures; the damaged record's failure, 999 s and
    // $9.99 are left out.
    QCOMPARE(view.shownCount(), 5);
    QCOMPARE(view.failedShown(), 1);
    QCOMPARE(view.shownTime(), 600.0 + 600 + 0 + 1200 + 600);
    QCOMPARE(view.shownCost(), 1.50 + 1.51 + 0.20 + 3.00 + 0.00);
    // Newest first, the undated 7 and 6 come first, so the first shown date is 19 March, entry
    // 5's.
    QCOMPARE(view.firstShownDate(), day(2000, 3, 19));
    QCOMPARE(view.earliestShownDate(), day(2000, 3, 13));
    QCOMPARE(view.lastLogDate(), day(2000, 3, 19));
    // Entry 5, of Sunday 19 March, now fills the seventh slot.
    const std::array<double, 7> days = {600, 600, 1200, 0, 0, 0, 600};
    QCOMPARE(view.dayTotals(), days);

    // A ticked date range leaves out the undated entries, however late its end.
    LogFilter beforeFilter;
    beforeFilter.beforeTicked = true;
    beforeFilter.before = "31/12/2099";
    view.displayLog(beforeFilter);
    QCOMPARE(view.shownIndexes(), (QList<qsizetype>{1, 2, 3, 4, 5}));
}

// An empty log still refreshes. Its date figures take the limit values, and the later of them
// shows as 01/01/3000.
void TestLogView::emptyLog() {
    QVERIFY(LogFixture::writeLog(m_folder->file("log.dat"), {}));
    LinktallyLog log;
    LogView view(log, "$");
    QCOMPARE(view.displayLog(LogFilter()), LogView::Refresh::Done);
    QCOMPARE(view.shownCount(), 0);
    QCOMPARE(view.firstShownDate(), LogView::noDateBefore());
    QCOMPARE(view.lastLogDate(), LogView::noDateAfter());
    QCOMPARE(ViewerText::dateText(view.lastLogDate()), QStringLiteral("01/01/3000"));
    QVERIFY(view.connectionNames().isEmpty());
}

// Entries are numbered from 1. Costs show at least two digits before the point, and 1200 s shows
// as 00:20:00.
void TestLogView::cellTexts() {
    LinktallyLog log;
    const LogView view(log, u"£"_qs);
    QCOMPARE(view.cellText(3, LogColumn::Date), QStringLiteral("15/03/2000 (Wed)"));
    QCOMPARE(view.cellText(5, LogColumn::Date), QStringLiteral("19/03/2000 (Sun)"));
    QCOMPARE(view.cellText(3, LogColumn::Failed), QStringLiteral("Yes"));
    QCOMPARE(view.cellText(4, LogColumn::Failed), QStringLiteral("No"));
    QCOMPARE(view.cellText(4, LogColumn::TimeStarted), QStringLiteral("14:05:09"));
    QCOMPARE(view.cellText(4, LogColumn::TimeFinished), QStringLiteral("14:45:10"));
    QCOMPARE(view.cellText(4, LogColumn::Duration), QStringLiteral("00:20:00"));
    QCOMPARE(view.cellText(4, LogColumn::Cost), u"£03.00"_qs);
    QCOMPARE(view.cellText(4, LogColumn::Connection), QStringLiteral("Other"));
    {
        // The guard switches to en_US only inside this block. There the same view gives US dates
        // and 12-hour times, and parseDate reads a two-digit year.
        const LocaleGuard us(QStringLiteral("en_US"));
        QCOMPARE(view.cellText(3, LogColumn::Date), QStringLiteral("3/15/2000 (Wed)"));
        QCOMPARE(view.cellText(4, LogColumn::TimeStarted), QStringLiteral("2:05:09 PM"));
        QCOMPARE(ViewerText::parseDate("3/15/00"), QDate(2000, 3, 15));
    }
}

void TestLogView::moneyAndPeriods() {
    LinktallyLog log;
    const LogView view(log, u"£"_qs);
    QCOMPARE(view.formatMoney(0, 0), u"£00.00"_qs);
    // Amounts are rounded to two decimals: 123.456 gives 123.46.
    QCOMPARE(view.formatMoney(123.456, 0), u"£123.46"_qs);
    // parseMoney skips currency symbols and spaces around the number, and gives 0.0 for text
    // without a number.
    QCOMPARE(view.parseMoney(u"£1.50"_qs), 1.5);
    QCOMPARE(view.parseMoney(u" £ 2.5 £"_qs), 2.5);
    QCOMPARE(view.parseMoney("abc"), 0.0);
    // Periods count both ends: 1 to 10 March is 10 days, a single day is 1, and 31 December to 1
    // January spans two months.
    QCOMPARE(ViewerText::periodSpan("d", day(2000, 3, 1), day(2000, 3, 10)), 10);
    QCOMPARE(ViewerText::periodSpan("d", day(2000, 3, 1), day(2000, 3, 1)), 1);
    QCOMPARE(ViewerText::periodSpan("m", day(1999, 12, 31), day(2000, 1, 1)), 2);
    QCOMPARE(LogView::dayAbbrevs()[3], QStringLiteral("Wed"));
}

void TestLogView::connectionNamesKeepLetterCase() {
    LinktallyLog log;
    const LogView view(log, "$");
    // Names that differ only in letter case are kept apart, and the repeated MyISP adds no second
    // name.
    QCOMPARE(view.connectionNames(), (QStringList{"MyISP", "myisp", "Other"}));
}

// Deleting marks the log as changed and renumbers the shown list.
void TestLogView::deleteKeepsTheShownListValid() {
    LinktallyLog log;
    LogView view(log, "$");
    view.displayLog(LogFilter());
    QVERIFY(!view.logChanged());
    // Entries 5 and 3 go, leaving three; the repeated 3 and the 9, beyond the five entries, remove
    // nothing more.
    view.deleteEntries({5, 3, 9, 3});
    QVERIFY(view.logChanged());
    QCOMPARE(log.entryCount(), 3);
    // Old entry 4, the $3.00 dial, is now entry 3.
    QCOMPARE(log.cost(3), 3.00);
    // Without a refresh the shown list already follows the new numbering.
    QCOMPARE(view.shownIndexes(), (QList<qsizetype>{1, 2, 3}));
    // The cost loses entry 3's 0.20 and entry 5's 0.00, and the last date falls back to 15 March.
    QCOMPARE(view.shownCost(), 1.50 + 1.51 + 3.00);
    QCOMPARE(view.lastLogDate(), day(2000, 3, 15));
}

void TestLogView::settingsFromTheRegistry() {
    const QString key = ViewerSettings::programKey();
    // With nothing stored, a single Default profile and "$" are reported.
    QCOMPARE(ViewerSettings::profileNames(), QStringList{"Default"});
    QCOMPARE(ViewerSettings::firstProfileCurrencySymbol(), QStringLiteral("$"));
    LogFixture::setRegistryText(key, "NumOfProfiles", "2");
    LogFixture::setRegistryText(key, "ProfileName1", "Home");
    LogFixture::setRegistryText(key, "ProfileName2", "Work");
    // The currency symbol is the Double value in the profile's Country key, and it is taken from
    // the first listed profile, Home.
    LogFixture::setRegistryText(key + "Home\\Country", "Double", u"£"_qs);
    LogFixture::setRegistryText(key + "Work\\Country", "Double", u"€"_qs);
    QCOMPARE(ViewerSettings::profileNames(), (QStringList{"Home", "Work"}));
    QCOMPARE(ViewerSettings::firstProfileCurrencySymbol(), u"£"_qs);

    LogFixture::setRegistryText(key, "tallyscope\\WindX", "1500");
    LogFixture::setRegistryText(key, "tallyscope\\WindY", "wide");
    LogFixture::setRegistryText(key, "tallyscope\\WindWidth", "");
    // Whole-number text reads as twips. Text that is not a number, empty text or no value gives
    // nullopt.
    QCOMPARE(ViewerSettings::twips("WindX"), 1500);
    QCOMPARE(ViewerSettings::twips("WindY"), std::nullopt);
    QCOMPARE(ViewerSettings::twips("WindWidth"), std::nullopt);
    QCOMPARE(ViewerSettings::twips("WindHeight"), std::nullopt);

    ViewerSettings settings;
    settings.setValue("Profile", "Work");
    // An empty failure text means the write went through, and the value is then found as
    // tallyscope\Profile under the program's key.
    QCOMPARE(settings.writeFailure(), QString());
    QCOMPARE(LogFixture::registryText("Software\\Brindle\\Linktally", "tallyscope\\Profile"),
             QStringLiteral("Work"));
}

// UnlimitedTime of False or 0, with a positive number of seconds, gives that limit. True, -1,
// other flag text, a limit of 0 or a limit that is not a number all give no limit.
void TestLogView::freeTimeFromTheRegistry_data() {
    QTest::addColumn<QString>("unlimited"); // empty: not stored
    QTest::addColumn<QString>("freeTime");
    QTest::addColumn<std::optional<double>>("seconds");
    QTest::newRow("nothing stored: no limit") << QString() << QString() << std::optional<double>();
    QTest::newRow("False, ten hours") << "False"
                                      << "36000" << std::optional<double>(36000);
    QTest::newRow("0, one hour") << "0"
                                 << "3600" << std::optional<double>(3600);
    QTest::newRow("True") << "True"
                          << "3600" << std::optional<double>();
    QTest::newRow("-1") << "-1"
                        << "3600" << std::optional<double>();
    QTest::newRow("a flag linktally can't read keeps no limit")
        << "yes"
        << "3600" << std::optional<double>();
    QTest::newRow("limited, no time") << "false"
                                      << "0" << std::optional<double>();
    QTest::newRow("limited, not a number") << "False"
                                           << "lots" << std::optional<double>();
}

// The Work profile's ISP free time, as linktally stores it.
void TestLogView::freeTimeFromTheRegistry() {
    QFETCH(QString, unlimited);
    QFETCH(QString, freeTime);
    QFETCH(std::optional<double>, seconds);
    const QString section = ViewerSettings::programKey() + "Work\\ISP Charges";
    // A null string means that value is not stored at all.
    if (!unlimited.isNull())
        LogFixture::setRegistryText(section, "UnlimitedTime", unlimited);
    if (!freeTime.isNull())
        LogFixture::setRegistryText(section, "FreeTimePerMonth", freeTime);
    QCOMPARE(ViewerSettings::freeTimePerMonth("Work"), seconds);
    // Nothing is stored for Home, so it has no limit in every row.
    QCOMPARE(ViewerSettings::freeTimePerMonth("Home"), std::nullopt);
}

// main runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLogView)
#include "tst_logview.moc"
