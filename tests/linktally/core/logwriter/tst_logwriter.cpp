// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "LinktallyLog.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "LogWriter.h"
#include "TempDataFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <bit>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

// Builds one fixed entry in which only the comment varies, so two calls with the same comment give
// the same record bytes. Tests can then compare the file against LogFormat::record of a freshly
// built entry instead of storing the expected text.
LogEntry entry(const QString& comment) {
    LogEntry e;
    e.dateStarted = DayNumber::fromDate(QDate(2025, 12, 8));
    e.timeStarted = DayNumber::fromTime(QTime(9, 30));
    e.timeFinished = DayNumber::fromTime(QTime(9, 45, 12));
    e.duration = 912.25;
    e.cost = 0.1234;
    e.profile = QStringLiteral("Default");
    e.connectionName = QStringLiteral("myisp");
    e.comments = comment;
    return e;
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Line `line` (1-based) of the first record in the file.
QByteArray recordLine(const QString& path, int line) {
    // Splitting on LF leaves each CR at the line's end, and trimmed() removes it. value() gives an
    // empty array for a line past the end, so a short file fails the comparison instead of
    // crashing.
    return contents(path).split('\n').value(line - 1).trimmed();
}

// Opens in append mode, so existing bytes are never truncated. Succeeds only if every byte was
// written.
bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

// Lowers the largest file size this process may write, for as long as it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of killing the
    // test process. Only the soft limit changes; the hard limit is copied from the saved one.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the size limit and then the old SIGXFSZ handler, so writes after the scope behave
    // as before.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr;
};

} // namespace

// Each _data slot supplies the rows for the test slot of the same name, which QFETCH then reads.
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
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
};

// Both records must appear in append order with nothing between them. The file must carry only
// owner read and write permission.
void TestLogWriter::appendsWholeRecordsToAPrivateFile() {
    const TempDataFolder folder;
    LogWriter writer;
    QCOMPARE(writer.path(), folder.file(QStringLiteral("log.dat")));
    QVERIFY(writer.append(entry(QStringLiteral("first"))));
    QVERIFY(writer.append(entry(QStringLiteral("second"))));

    QCOMPARE(contents(writer.path()), LogFormat::record(entry(QStringLiteral("first"))) +
                                          LogFormat::record(entry(QStringLiteral("second"))));
    QCOMPARE(QFile::permissions(writer.path()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The writer must end a dangling last line with CRLF before appending, so the new record's first
// line is not glued onto the old text.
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
        // The limit leaves 20 bytes of room, enough for part of the next record. Because the file
        // must still equal `before` afterwards, the writer may not leave a partly written record
        // behind.
        const FileSizeLimit limit(
            rlim_t(before.size() + 20)); // room for two lines of the next record
        QVERIFY(!writer.append(entry(QStringLiteral("waiting"))));
        QVERIFY(!writer.retryPending());
        // A later record queues behind the one already waiting instead of overtaking it, which
        // makes the pending count 2.
        QVERIFY(!writer.append(entry(QStringLiteral("also waiting"))));
        QCOMPARE(writer.pendingCount(), 2);
        QVERIFY(writer.takeFailureNotice()); // a write error is told at once, and once
        QVERIFY(!writer.takeFailureNotice());
    }
    QCOMPARE(contents(writer.path()), before);

    // Once the limit is gone, one append first writes the waiting records in their order and then
    // the new one.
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
    // The viewer takes the lock and keeps it for a quarter of the writer's lock wait. It then
    // writes while still holding the lock. A passing append must therefore have waited and
    // appended after the viewer's line.
    std::thread viewer([&] {
        const LogFileLock lock(writer.path());
        locked = lock.isLocked();
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(LogWriter::kLockWaitMs / 4));
        viewerWrote = put(writer.path(), "rewritten by the viewer\r\n");
    });
    // Spins until the viewer holds the lock, so the append below is sure to start against a held
    // lock. The plain bools are read only after join(), which orders them after the thread's
    // writes.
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

// The first record is written before the lock is taken, so only "second" meets the busy lock. Both
// append and retryPending give up after a bounded wait and leave the record pending.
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

    // Whichever path empties the queue, "second" must land before anything appended later.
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

// The lock on log.dat is taken before the writer exists, so every append in this scope fails and
// stays pending.
void TestLogWriter::recordsWaitingAtExitAreKeptForNextTime() {
    const TempDataFolder folder;
    const QByteArray early = LogFormat::record(entry(QStringLiteral("early")));
    const QByteArray late = LogFormat::record(entry(QStringLiteral("late")));
    {
        const LogFileLock viewer(folder.file(QStringLiteral("log.dat")));
        LogWriter writer;
        QVERIFY(!writer.append(entry(QStringLiteral("early"))));
        // finish() moves the waiting records into the pending file, which gets the same owner-only
        // permissions. hasPending() is then false.
        QCOMPARE(writer.finish(), LogWriter::Finish::KeptForNextTime);
        QVERIFY(!writer.hasPending());
        QCOMPARE(contents(writer.pendingPath()), early);
        QCOMPARE(QFile::permissions(writer.pendingPath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // This record also fails. It is kept in the pending file by the writer's destruction
        // rather than by finish(), which is why the next writer finds early followed by late.
        QVERIFY(!writer.append(entry(QStringLiteral("late"))));
    } // the writer going away keeps what still waits
    LogWriter writer;
    QCOMPARE(contents(writer.pendingPath()), early + late);
    // The kept file is left ending mid-line. The next append must copy it into log.dat, close the
    // line with CRLF, add the new record and delete the pending file.
    QVERIFY(put(writer.pendingPath(), "\"cut short")); // a kept file that ends mid-line

    QVERIFY(writer.append(entry(QStringLiteral("next run"))));
    QCOMPARE(contents(writer.path()), early + late + "\"cut short\r\n" +
                                          LogFormat::record(entry(QStringLiteral("next run"))));
    QVERIFY(!QFile::exists(writer.pendingPath()));
    QCOMPARE(writer.finish(), LogWriter::Finish::NothingWaiting);
}

// Each text is how the value must appear in the file: plain decimal, never an exponent, with
// enough digits to give back the same double. For example, 0.1 + 0.2 is not 0.3, so its text is
// 0.30000000000000004.
void TestLogWriter::numbersReadBackExactly_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("nine decimals") << 1700.123456789 << QByteArray("1700.123456789");
    QTest::newRow("a tenth of a millionth") << 1e-7 << QByteArray("0.0000001");
    QTest::newRow("a sum that is not 0.3") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("seventeen digits") << 2.0 / 3.0 << QByteArray("0.6666666666666666");
    QTest::newRow("1e20 in full") << 1e20 << QByteArray("100000000000000000000");
    // Whole numbers beyond 2^53 are written with the digits of the double itself.
    QTest::newRow("1e23") << 1e23 << QByteArray("99999999999999991611392");
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max()
        << QByteArray(
               "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
               "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
               "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
               "332123348274797826204144723168738177180919299881250404026184124858368");
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min()
                                     << QByteArray("0.").append(323, '0').append('5');
    QTest::newRow("negative") << -0.0025 << QByteArray("-0.0025");
    QTest::newRow("whole") << 3600.0 << QByteArray("3600");
}

// Duration and Cost as linktally writes them, as the viewer reads them and
// as a viewer save writes them back: every bit of the double is kept.
void TestLogWriter::numbersReadBackExactly() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    const TempDataFolder folder;
    LogEntry written = entry(QString());
    written.duration = value;
    written.cost = value;
    LogWriter writer;
    QVERIFY(writer.append(written));
    QCOMPARE(recordLine(writer.path(), 5), text);
    QCOMPARE(recordLine(writer.path(), 6), text);

    // Compares raw bit patterns because QCOMPARE on doubles is fuzzy and would accept a nearby
    // value.
    const auto bits = [](double d) { return std::bit_cast<quint64>(d); };
    LinktallyLog loaded(writer.path());
    QCOMPARE(bits(loaded.duration(1)), bits(value));
    QCOMPARE(bits(loaded.cost(1)), bits(value));
    loaded.setComments(1, QStringLiteral("edited"));
    // Changing a comment forces a save that rewrites the record. The numeric lines must come back
    // byte for byte with the same text.
    QCOMPARE(loaded.saveEntries(), std::nullopt);
    QCOMPARE(recordLine(writer.path(), 5), text);
    QCOMPARE(recordLine(writer.path(), 6), text);
    const LinktallyLog saved(writer.path());
    QCOMPARE(bits(saved.duration(1)), bits(value));
    QCOMPARE(bits(saved.cost(1)), bits(value));
    QCOMPARE(saved.comments(1), QStringLiteral("edited"));
}

// Runs the test slots under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
