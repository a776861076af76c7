// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "DisplayFormats.h"
#include "LocaleGuard.h"
#include "LogFormat.h"
#include "LogTableModel.h"
#include "ProgressAnswer.h"
#include "StatisticsFigures.h"
#include "StatisticsWindow.h"
#include "TempDataFolder.h"
#include "TextOrder.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>

namespace {

constexpr int kEntries = 1'000'000;

// What typing in a filter box may hold the window up, by the clock: above
// what a busy two-core machine adds to a turn of the event loop, well below
// the seconds each key took when the list was sorted again at every key.
constexpr qint64 kLongestStallMs = 500;
// What the window's own work between two turns of its event loop may take:
// the aim for a keystroke. A refresh of a million entries on the window's
// thread takes more than this.
constexpr qint64 kLongestWorkMs = 100;

// The longest the event loop went without turning while it was watched: a
// timer due every 10 ms notes the longest wall-clock gap between its ticks.
class StallWatch {
public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 cpu = threadCpuMs();
            m_longest = std::max(m_longest, m_sinceTick.restart());
            m_longestCpu = std::max(m_longestCpu, cpu - m_cpuAtTick);
            m_cpuAtTick = cpu;
        });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        m_timer.start();
    }
    qint64 longestMs() const { return std::max(m_longest, m_sinceTick.elapsed()); }
    // The most processor time the GUI thread used between two ticks: the
    // part of a stall that is the program's own work, not a busy machine.
    qint64 longestCpuMs() const { return m_longestCpu; }

private:
    static qint64 threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_longestCpu = 0;
};

// Types "$1.50", then a backspace, in bursts that come while the refreshes
// of the keys before still run.
void typeCostInBursts(QWidget* target) {
    for (const QString& keys : {QStringLiteral("$1"), QStringLiteral(".5"), QStringLiteral("0")}) {
        QTest::keyClicks(target, keys);
        QTest::qWait(100);
    }
    QTest::keyClick(target, Qt::Key_Backspace);
}

// What held the window up beyond the bounds above; empty when nothing did.
QString freezeFound(qint64 longestMs, qint64 longestWorkMs) {
    if (longestMs >= kLongestStallMs)
        return QStringLiteral("the window froze for %1 ms").arg(longestMs);
    if (longestWorkMs >= kLongestWorkMs)
        return QStringLiteral("the window worked %1 ms without turning its event loop")
            .arg(longestWorkMs);
    return {};
}

bool writeLargeLog(const QString& path) {
    QRandomGenerator random(16);
    const QString names[] = {QStringLiteral("Home"), QStringLiteral("work"),
                             QStringLiteral("Default"), QStringLiteral("Büro")};
    QByteArray bytes;
    for (int i = 0; i < kEntries; ++i) {
        LogEntry e;
        e.dateStarted = DayNumber::fromDate(QDate(2000, 1, 1)) + i / 100;
        e.timeStarted = random.bounded(86400) / 86400.0;
        e.timeFinished = random.bounded(86400) / 86400.0;
        e.duration = random.bounded(7200);
        e.cost = random.bounded(300000) / 100000.0;
        e.profile = names[random.bounded(4)];
        e.connectionName = names[random.bounded(4)];
        e.failed = random.bounded(20) == 0;
        bytes += LogFormat::record(e);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The log indexes a refresh of the whole log with this cost threshold shows, in index order.
QList<qsizetype> costingMoreThan(const QString& path, const QString& cost) {
    LinktallyLog log(path);
    LogView view(log, QStringLiteral("$"));
    LogFilter filter;
    filter.cost = cost;
    view.displayLog(filter);
    return view.shownIndexes();
}

// The statistics window's texts, in the order of its figures.
QStringList statisticsTexts(const StatisticsWindow& statistics) {
    QStringList texts;
    for (const char* name :
         {"lblTotalDials", "lblAverageTimePerDial", "lblAverageCostPerDial", "lblFailureRate",
          "lblAverageDialsPerDay", "lblAverageTimePerDay", "lblAverageCostPerDay",
          "lblAverageDialsPerMonth", "lblAverageTimePerMonth", "lblAverageCostPerMonth",
          "lblMonthCostSoFar", "lblMonthTimeSoFar", "lblMonthProjectedCost",
          "lblMonthProjectedTime", "lblFreeTimeRunsOut"})
        texts << statistics.findChild<QLabel*>(QLatin1String(name))->text();
    return texts;
}

// The same texts worked out afresh from a view of the log with this cost threshold.
QStringList statisticsCostingMoreThan(const QString& path, const QString& cost,
                                      const QDateTime& now,
                                      const StatisticsFigures::FreeTimeOf& freeTimeOf) {
    LinktallyLog log(path);
    LogView view(log, QStringLiteral("$"));
    LogFilter filter;
    filter.cost = cost;
    view.displayLog(filter);
    const std::optional<StatisticsFigures> f = StatisticsFigures::reCalc(view);
    const StatisticsFigures::ThisMonth m = StatisticsFigures::thisMonth(view, now, freeTimeOf);
    if (!f || !f->perDay || !f->perMonth)
        return {};
    return {f->totalDials,     f->averageTimePerDial, f->averageCostPerDial, f->failureRate,
            f->perDay->dials,  f->perDay->time,       f->perDay->cost,       f->perMonth->dials,
            f->perMonth->time, f->perMonth->cost,     m.costSoFar,           m.timeSoFar,
            m.projectedCost,   m.projectedTime,       m.freeTimeRunsOut};
}

QList<qsizetype> inIndexOrder(QList<qsizetype> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

class TestViewerStalls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
        QVERIFY(writeLargeLog(m_folder.file("log.dat")));
    }
    void cleanupTestCase() { Dialogs::setTestMode(false); }

    void aLargeLogLoadsBesideTheWindow();
    void theLoadShowsHowMuchWasRead();
    void deleteWhileTheListRefreshes();
    void aLongRefreshSaysSoInPlaceOfTheTotals();
    void typingACostWhileSortedNeverFreezesTheWindow_data();
    void typingACostWhileSortedNeverFreezesTheWindow();
    void typingACostWithTheStatisticsOpenNeverFreezesTheWindow();
    void openingTheStatisticsNeverFreezesTheWindow();

private:
    TempDataFolder m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

// A long load shows its progress, with no Cancel: the window needs the log.
void TestViewerStalls::aLargeLogLoadsBesideTheWindow() {
    const ProgressAnswer answer(ProgressAnswer::Then::LetRun);
    const ViewerWindow window;
    QCOMPARE(answer.label(), QStringLiteral("Loading the log..."));
    QVERIFY(!answer.offeredCancel());
    QCOMPARE(window.view().log().entryCount(), kEntries);
}

// The load's dialog shows how much of the log was read, not only that it
// runs: the load waits at its third report until the dialog showed the
// second one's figures.
void TestViewerStalls::theLoadShowsHowMuchWasRead() {
    std::atomic<bool> figuresShown{false};
    QList<std::pair<int, int>> shown; // value and maximum, as the person saw them
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (auto* dialog : widget->findChildren<QProgressDialog*>(u"workProgress"_qs))
                if (dialog->isVisible()) {
                    shown.append({dialog->value(), dialog->maximum()});
                    figuresShown = figuresShown || (dialog->value() > 0 && dialog->maximum() > 0);
                }
    });
    look.start(10);
    int reports = 0;
    QDeadlineTimer giveUp(20'000);
    BackgroundWork::setReportHookForTests([&] {
        if (++reports == 3)
            while (!figuresShown && !giveUp.hasExpired())
                QThread::msleep(5);
    });
    {
        const ViewerWindow window;
        QCOMPARE(window.view().log().entryCount(), kEntries);
    }
    BackgroundWork::setReportHookForTests({});
    QVERIFY2(reports > 3, "the load told no figures");
    QVERIFY(figuresShown);
    const auto partWay = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.first > 0 && s.first < s.second;
    });
    QVERIFY(partWay != shown.end());
    QVERIFY(std::is_sorted(shown.begin(), shown.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; }));
}

// The list shows the newest entries first; deleting the top two with the
// Delete key renumbers nothing above them, and while the refresh runs the
// list names only entries that are still there.
void TestViewerStalls::deleteWhileTheListRefreshes() {
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    auto* list = window.findChild<QTableView*>(QStringLiteral("lstLogView"));
    const auto* model = static_cast<const LogTableModel*>(list->model());
    QCOMPARE(model->logIndex(0), kEntries);
    list->setFocus();
    list->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Dialogs::queueAnswer(QMessageBox::Yes);
    QTest::keyRelease(list, Qt::Key_Delete);
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Delete selected log entries?"});
    QCOMPARE(window.view().log().entryCount(), kEntries - 2);
    QCOMPARE(model->rowCount(), kEntries - 2);
    QCOMPARE(model->logIndex(0), kEntries - 2);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    QCOMPARE(model->rows(), window.view().shownIndexes());
    QCOMPARE(model->logIndex(0), kEntries - 2);
}

// The totals belong to the filters before a refresh: while one runs longer
// than the notice waits (here: at once) they say so, then show the new ones.
void TestViewerStalls::aLongRefreshSaysSoInPlaceOfTheTotals() {
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    auto* notice = window.findChild<QTimer*>(QStringLiteral("refreshNotice"));
    QVERIFY(notice);
    notice->setInterval(0);
    auto* totalCost = window.findChild<QLabel*>(QStringLiteral("lblTotalCost"));
    auto* totalTime = window.findChild<QLabel*>(QStringLiteral("lblTotalTime"));
    const QString allCost = totalCost->text();

    auto* cost = window.findChild<QLineEdit*>(QStringLiteral("txtCost"));
    cost->setFocus();
    QTest::keyClick(cost, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("$2"));
    QTRY_COMPARE(totalCost->text(), QStringLiteral("Counting..."));
    QCOMPARE(totalTime->text(), QStringLiteral("Counting..."));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    QCOMPARE(totalCost->text(), window.view().formatMoney(window.view().shownCost(), 0));
    QCOMPARE(totalTime->text(), DisplayFormats::formatDuration(window.view().shownTime()));
    QVERIFY(totalCost->text() != allCost);
}

void TestViewerStalls::typingACostWhileSortedNeverFreezesTheWindow_data() {
    QTest::addColumn<LogColumn>("column");
    QTest::newRow("Time started") << LogColumn::TimeStarted;
    QTest::newRow("Cost") << LogColumn::Cost;
    QTest::newRow("Profile") << LogColumn::Profile;
}

// A million entries sorted by a column's text: every key typed in "Costing
// more than" refreshes the list, and none of them may hold the window up.
// The keys come in bursts while earlier refreshes still run; the list ends
// up showing what the last text asks for.
void TestViewerStalls::typingACostWhileSortedNeverFreezesTheWindow() {
    QFETCH(LogColumn, column);
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QTableView*>(QStringLiteral("lstLogView"));
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(int(column)) + 5, header->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    QCOMPARE(list->model()->rowCount(), kEntries);

    auto* cost = window.findChild<QLineEdit*>(QStringLiteral("txtCost"));
    cost->setFocus();
    QCOMPARE(QApplication::focusWidget(), cost);
    QTest::keyClick(cost, Qt::Key_A, Qt::ControlModifier);
    const StallWatch watch;
    typeCostInBursts(QApplication::focusWidget());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    const qint64 longest = watch.longestMs();
    const qint64 longestWork = watch.longestCpuMs();
    QCOMPARE(cost->text(), QStringLiteral("$1.5"));
    QCOMPARE(inIndexOrder(window.view().shownIndexes()),
             costingMoreThan(m_folder.file("log.dat"), QStringLiteral("$1.5")));
    const auto* model = static_cast<const LogTableModel*>(list->model());
    QCOMPARE(model->rows(), TextOrder::sorted(window.view(), window.view().shownIndexes(), column,
                                              header->sortIndicatorOrder()));
    qInfo() << "longest stall of the event loop while typing:" << longest
            << "ms; most GUI-thread processor time between two turns:" << longestWork << "ms";
    const QString freeze = freezeFound(longest, longestWork);
    QVERIFY2(freeze.isEmpty(), qPrintable(freeze));
}

// The statistics window follows every refresh while it is open: at a
// million entries its figures are worked out beside the window too, and it
// ends up showing those of the last text typed.
void TestViewerStalls::typingACostWithTheStatisticsOpenNeverFreezesTheWindow() {
    const QDateTime now(QDate(2020, 6, 15), QTime(12, 0));
    const StatisticsFigures::FreeTimeOf freeTimeOf = [](const QString& profile) {
        return profile == QStringLiteral("Home") ? std::optional<double>(36000) : std::nullopt;
    };
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdStatistics")),
                      Qt::LeftButton);
    auto* statistics = window.findChild<StatisticsWindow*>(QStringLiteral("frmStatistics"));
    QVERIFY(statistics);
    statistics->setClock([now] { return now; });
    statistics->setFreeTimeOf(freeTimeOf);
    QVERIFY(statistics->isVisible());

    auto* cost = window.findChild<QLineEdit*>(QStringLiteral("txtCost"));
    window.activateWindow();
    cost->setFocus();
    QTest::keyClick(cost, Qt::Key_A, Qt::ControlModifier);
    const StallWatch watch;
    typeCostInBursts(cost);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    QCoreApplication::processEvents();
    const qint64 longest = watch.longestMs();
    const qint64 longestWork = watch.longestCpuMs();
    QCOMPARE(cost->text(), QStringLiteral("$1.5"));
    const QStringList expected = statisticsCostingMoreThan(m_folder.file("log.dat"),
                                                           QStringLiteral("$1.5"), now, freeTimeOf);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(statisticsTexts(*statistics), expected);
    qInfo() << "with the statistics open: longest stall" << longest
            << "ms; most GUI-thread processor time between two turns:" << longestWork << "ms";
    const QString freeze = freezeFound(longest, longestWork);
    QVERIFY2(freeze.isEmpty(), qPrintable(freeze));
}

// The first figures of a million entries are worked out beside the window,
// which says "Counting..." meanwhile, and are those it would work out itself.
void TestViewerStalls::openingTheStatisticsNeverFreezesTheWindow() {
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRefreshing(), 60'000);
    const StallWatch watch;
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdStatistics")),
                      Qt::LeftButton);
    auto* statistics = window.findChild<StatisticsWindow*>(QStringLiteral("frmStatistics"));
    QVERIFY(statistics);
    QVERIFY(statistics->isVisible());
    QCOMPARE(statisticsTexts(*statistics).first(), QStringLiteral("Counting..."));
    QTRY_VERIFY_WITH_TIMEOUT(!statistics->isCounting(), 60'000);
    QCoreApplication::processEvents();
    const qint64 longest = watch.longestMs();
    const qint64 longestWork = watch.longestCpuMs();

    const QStringList shown = statisticsTexts(*statistics);
    QVERIFY(!shown.contains(QStringLiteral("Counting...")));
    statistics->reCalc();
    // The month's figures follow the clock between the two; the rest must agree.
    QCOMPARE(shown.mid(0, 10), statisticsTexts(*statistics).mid(0, 10));
    qInfo() << "opening the statistics: longest stall" << longest
            << "ms; most GUI-thread processor time between two turns:" << longestWork << "ms";
    const QString freeze = freezeFound(longest, longestWork);
    QVERIFY2(freeze.isEmpty(), qPrintable(freeze));
}

QTEST_MAIN(TestViewerStalls)
#include "tst_viewerstalls.moc"
