#include "DayNumber.h"
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "LogFormat.h"
#include "TempDataFolder.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kEntries = 100'000;

// The longest the event loop went without turning while it was watched: a
// timer that should fire every few milliseconds notes its longest gap.
class StallWatch {
public:
    StallWatch() {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
        m_sinceLast.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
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
// refreshes the list, and none of them may hold the window up.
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
    qInfo() << "longest stall while typing:" << watch.longestMs() << "ms";
    QVERIFY2(watch.longestMs() < 100,
             qPrintable(QStringLiteral("the window froze for %1 ms").arg(watch.longestMs())));
}

QTEST_MAIN(TestViewerStalls)
#include "tst_viewerstalls.moc"
