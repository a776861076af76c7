/*
 * Tests LogWriter, which appends LogFormat records to log.dat in the data folder and holds back
 * any record it can't write yet. Each test builds a TempDataFolder first, then a LogWriter, and
 * reads the file back raw with contents. A failed write is forced by lowering the process's file
 * size limit with FileSizeLimit. A busy log is forced by holding a LogFileLock, either in another
 * thread or in the test's own thread. Records that are still waiting go to pendingPath when the
 * writer finishes or is destroyed. The next writer's append moves them into the log ahead of its
 * own record.
 */
#include "DayNumber.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "LogWriter.h"
#include "TempDataFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

// Every field except Comments is fixed, so two entries with the same comment give the same record
// bytes and the expected file can be built with LogFormat::record.
LogEntry entry(const QString& comment) {
    LogEntry e;
    e.DateStarted = DayNumber::fromDate(QDate(2025, 12, 8));
    e.TimeStarted = DayNumber::fromTime(QTime(9, 30));
    e.TimeFinished = DayNumber::fromTime(QTime(9, 45, 12));
    e.Duration = 912.25;
    e.Cost = 0.1234;
    e.Profile = QStringLiteral("Default");
    e.DialUpAcount = QStringLiteral("myisp");
    e.Comments = comment;
    return e;
}

// Gives an empty array when the file can't be opened, so a file that doesn't exist compares as
// empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Appends raw bytes without going through the writer, which lets a test fake a line cut short or a
// viewer's own write.
bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

// Lowers the largest file size this process may write, for as long as it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process. Only the soft limit is lowered. The destructor puts back both the old limit and the
    // old signal handler.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr;
};

} // namespace

class TestLogWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appendsWholeRecordsToAPrivateFile();
    void endsAnUnfinishedLastLineFirst();
    void writeCutShortWaitsAndGoesInLater();
    void waitsForTheViewersLock();
    void busyLockKeepsTheRecordWaitingInOrder_data();
    void busyLockKeepsTheRecordWaitingInOrder();
    void recordsWaitingAtExitAreKeptForNextTime();
};

void TestLogWriter::appendsWholeRecordsToAPrivateFile() {
    const TempDataFolder folder;
    LogWriter writer;
    QCOMPARE(writer.path(), folder.file(QStringLiteral("log.dat")));
    QVERIFY(writer.append(entry(QStringLiteral("first"))));
    QVERIFY(writer.append(entry(QStringLiteral("second"))));

    QCOMPARE(contents(writer.path()), LogFormat::record(entry(QStringLiteral("first"))) +
                                          LogFormat::record(entry(QStringLiteral("second"))));
    // The log is created readable and writable by its owner only.
    QCOMPARE(QFile::permissions(writer.path()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The half line has no line ending, so append must end that line with CRLF before its own record.
void TestLogWriter::endsAnUnfinishedLastLineFirst() {
    const TempDataFolder folder;
    LogWriter writer;
    QVERIFY(put(writer.path(), "\"half a line"));
    QVERIFY(writer.append(entry(QString())));
    QCOMPARE(contents(writer.path()), "\"half a line\r\n" + LogFormat::record(entry(QString())));
}

void TestLogWriter::writeCutShortWaitsAndGoesInLater() {
    const TempDataFolder folder;
    LogWriter writer;
    QVERIFY(writer.append(entry(QStringLiteral("kept"))));
    const QByteArray before = contents(writer.path());
    {
        // The limit is the current size plus 20 bytes, so the next record can start but can't be
        // finished. The check after this block shows that a cut-short write leaves nothing behind
        // in the file.
        const FileSizeLimit limit(
            rlim_t(before.size() + 20)); // room for two lines of the next record
        QVERIFY(!writer.append(entry(QStringLiteral("waiting"))));
        QVERIFY(!writer.retryPending());
        QVERIFY(!writer.append(entry(QStringLiteral("also waiting"))));
        // Failed records wait in memory in order, and retryPending fails as well while the limit
        // holds.
        QCOMPARE(writer.pendingCount(), 2);
        QVERIFY(writer.takeFailureNotice()); // a write error is told at once, and once
        QVERIFY(!writer.takeFailureNotice());
    }
    QCOMPARE(contents(writer.path()), before);

    // Once the limit is gone, one append writes both waiting records first, in their order, and
    // then its own record.
    QVERIFY(writer.append(entry(QStringLiteral("later"))));
    QVERIFY(!writer.hasPending());
    QCOMPARE(contents(writer.path()), before + LogFormat::record(entry(QStringLiteral("waiting"))) +
                                          LogFormat::record(entry(QStringLiteral("also waiting"))) +
                                          LogFormat::record(entry(QStringLiteral("later"))));
    QVERIFY(!writer.takeFailureNotice());
}

void TestLogWriter::waitsForTheViewersLock() {
    const TempDataFolder folder;
    LogWriter writer;
    bool locked = false;
    bool viewerWrote = false;
    std::atomic<bool> holding{false};
    // The viewer holds the lock for a quarter of kLockWaitMs and writes while holding it. An
    // append waiting for the lock therefore gets it after the viewer's line, inside its wait. The
    // plain bools are read only after join.
    std::thread viewer([&] {
        const LogFileLock lock(writer.path());
        locked = lock.isLocked();
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(LogWriter::kLockWaitMs / 4));
        viewerWrote = put(writer.path(), "rewritten by the viewer\r\n");
    });
    // The append must begin only once the lock is really held, or it could write before the
    // viewer.
    while (!holding)
        std::this_thread::yield();
    const bool appended = writer.append(entry(QString()));
    viewer.join();

    QVERIFY(locked && viewerWrote);
    QVERIFY(appended);
    QCOMPARE(contents(writer.path()),
             "rewritten by the viewer\r\n" + LogFormat::record(entry(QString())));
}

void TestLogWriter::busyLockKeepsTheRecordWaitingInOrder_data() {
    QTest::addColumn<bool>("byRetry");
    QTest::newRow("written by the next append") << false;
    QTest::newRow("written by a retry") << true;
}

// Here the lock is held by the test's own thread for the whole block, so both the append and the
// retry give up after waiting.
void TestLogWriter::busyLockKeepsTheRecordWaitingInOrder() {
    QFETCH(bool, byRetry);
    const TempDataFolder folder;
    LogWriter writer;
    const QByteArray first = LogFormat::record(entry(QStringLiteral("first")));
    const QByteArray second = LogFormat::record(entry(QStringLiteral("second")));
    QVERIFY(writer.append(entry(QStringLiteral("first"))));
    {
        const LogFileLock viewer(writer.path());
        QVERIFY(viewer.isLocked());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!writer.append(entry(QStringLiteral("second"))));
        QVERIFY(!writer.retryPending());
        // Two short waits, far from the seconds a saving viewer may hold the lock.
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(writer.pendingCount(), 1);
        QVERIFY(!writer.takeFailureNotice()); // a busy log is not worth telling yet
    }
    QCOMPARE(contents(writer.path()), first);

    // After the lock is released, the waiting record goes in before anything newer, whether a
    // retry writes it or the next append does.
    if (byRetry) {
        QVERIFY(writer.retryPending());
        QCOMPARE(contents(writer.path()), first + second);
    } else {
        QVERIFY(writer.append(entry(QStringLiteral("third"))));
        QCOMPARE(contents(writer.path()),
                 first + second + LogFormat::record(entry(QStringLiteral("third"))));
    }
    QVERIFY(!writer.hasPending());
}

void TestLogWriter::recordsWaitingAtExitAreKeptForNextTime() {
    const TempDataFolder folder;
    const QByteArray early = LogFormat::record(entry(QStringLiteral("early")));
    const QByteArray late = LogFormat::record(entry(QStringLiteral("late")));
    {
        // The lock is taken before the writer exists, so the writer's first append already meets a
        // busy log.
        const LogFileLock viewer(folder.file(QStringLiteral("log.dat")));
        LogWriter writer;
        QVERIFY(!writer.append(entry(QStringLiteral("early"))));
        // finish moves the waiting record to pendingPath, which gets the same owner-only
        // permissions, and leaves nothing in memory.
        QCOMPARE(writer.finish(), LogWriter::Finish::KeptForNextTime);
        QVERIFY(!writer.hasPending());
        QCOMPARE(contents(writer.pendingPath()), early);
        QCOMPARE(QFile::permissions(writer.pendingPath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // A record that fails after finish still waits, and the writer's destructor adds it to the
        // pending file after "early".
        QVERIFY(!writer.append(entry(QStringLiteral("late"))));
    } // the writer going away keeps what still waits
    LogWriter writer;
    QCOMPARE(contents(writer.pendingPath()), early + late);
    QVERIFY(put(writer.pendingPath(), "\"cut short")); // a kept file that ends mid-line

    // The next run's append empties the pending file into the log. It ends the pending file's cut
    // line first, then writes the new record, and then deletes the pending file.
    QVERIFY(writer.append(entry(QStringLiteral("next run"))));
    QCOMPARE(contents(writer.path()), early + late + "\"cut short\r\n" +
                                          LogFormat::record(entry(QStringLiteral("next run"))));
    QVERIFY(!QFile::exists(writer.pendingPath()));
    QCOMPARE(writer.finish(), LogWriter::Finish::NothingWaiting);
}

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
