#include "DayNumber.h"
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "LogFormat.h"
#include "TempDataFolder.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <memory>

namespace {

constexpr int kEntries = 100'000;

// The longest the event loop went without turning while it was watched: a
// timer that should fire every few milliseconds notes the longest gap. The
// gap is counted in the GUI thread's own CPU time, so a busy machine that
// takes the processor away (other tests, a build) does not count as a
// freeze; work done on the GUI thread between two turns of the loop does.
class StallWatch {
public:
    StallWatch() {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = threadCpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_last = threadCpuMs();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    static qint64 threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
    }

    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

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

} // namespace

class TestViewerStalls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
        QVERIFY(writeLargeLog(m_folder.file("log.dat")));
    }
    void cleanupTestCase() { Dialogs::setTestMode(false); }

    void typingACostWhileSortedNeverFreezesTheWindow_data();
    void typingACostWhileSortedNeverFreezesTheWindow();

private:
    TempDataFolder m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestViewerStalls::typingACostWhileSortedNeverFreezesTheWindow_data() {
    QTest::addColumn<LogColumn>("column");
    QTest::newRow("Time started") << LogColumn::TimeStarted;
    QTest::newRow("Cost") << LogColumn::Cost;
    QTest::newRow("Profile") << LogColumn::Profile;
}

// A large log sorted by a column's text: every key typed in "Costing more than"
// refreshes the list, and none of them may hold the window up. A freeze a
// person takes for a hang (before, each key sorted the whole log again and
// held the window for seconds) fails; the aim of at most 100 ms per key is
// watched by the benchmarks and printed here, since a shared machine's
// caches can stretch one refresh past it.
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
    QCOMPARE(list->model()->rowCount(), kEntries);

    auto* cost = window.findChild<QLineEdit*>(QStringLiteral("txtCost"));
    cost->setFocus();
    QCOMPARE(QApplication::focusWidget(), cost);
    QTest::keyClick(cost, Qt::Key_A, Qt::ControlModifier);
    const StallWatch watch;
    for (const QString& keys : {QStringLiteral("$1"), QStringLiteral(".5"), QStringLiteral("0")}) {
        for (QChar key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            QTest::qWait(20);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::qWait(20);
    QCOMPARE(cost->text(), QStringLiteral("$1.5"));
    QVERIFY(list->model()->rowCount() < kEntries);
    qInfo() << "longest stall while typing:" << watch.longestMs() << "ms of the GUI thread's time";
    QVERIFY2(watch.longestMs() < 1000,
             qPrintable(QStringLiteral("the window froze for %1 ms").arg(watch.longestMs())));
}

QTEST_MAIN(TestViewerStalls)
#include "tst_viewerstalls.moc"
