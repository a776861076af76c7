// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's log when the data folder can't take a record: a full file
// system and a read-only data folder. The record is refused whole with
// "Unable to open log file", the file stays as it was, nothing crashes, and
// the record that waited goes in, before the next connection's, once the
// fault is gone. The totals the settings store could not take on the full
// disk are told of once and go in then too. (The store itself:
// tst_storefaults.)
#include "ExportTarget.h"
#include "LogEntry.h"
#include "LogFormat.h"
#include "MeterRig.h"
#include "MountOver.h"
#include "StoredSettings.h"

#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A whole record that fills the file to the end of a page, so the next
// append needs a page of its own.
QByteArray recordFillingAPage() {
    LogEntry e;
    e.dateStarted = 45999;
    e.profile = QStringLiteral("Default");
    e.connectionName = QStringLiteral("earlier");
    const qsizetype bare = LogFormat::record(e).size();
    e.comments = QString(::sysconf(_SC_PAGESIZE) - bare, u'x');
    return LogFormat::record(e);
}

void fillFileSystem(const QString& path) {
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

void connection(MeterRig& rig, double seconds) {
    rig.line.connected();
    rig.run(seconds);
    rig.line.idle();
    rig.run(1);
}

} // namespace

class TestLogFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unwritableDataFolderRefusesTheRecordAndRecovers_data();
    void unwritableDataFolderRefusesTheRecordAndRecovers();
    void logThatIsNotAFileKeepsTheRecordWaiting_data();
    void logThatIsNotAFileKeepsTheRecordWaiting();
};

void TestLogFaults::unwritableDataFolderRefusesTheRecordAndRecovers_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("full file system") << true;
    QTest::newRow("read-only data folder") << false;
}

void TestLogFaults::unwritableDataFolderRefusesTheRecordAndRecovers() {
    QFETCH(bool, fullDisk);
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs or a read-only bind mount over the data folder needs root");
    MeterRig rig;
    const QString folder = rig.folder.path();
    std::unique_ptr<MountOver> fault;
    if (fullDisk) {
        fault = std::make_unique<MountOver>(folder, "tmpfs", "tmpfs", MS_NOSUID | MS_NODEV,
                                            "size=256k,mode=0700");
        if (!fault->mounted())
            QSKIP("can't mount a tmpfs here (no CAP_SYS_ADMIN)");
    }
    {
        QFile log(rig.log.path());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(recordFillingAPage());
    }
    const QByteArray before = rig.logBytes();
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("CumulativeTotal"),
                          QStringLiteral("Time"),
                          QStringLiteral("0")); // the store of the last start
    rig.start();

    const QString filler = folder + QStringLiteral("/filler");
    if (fullDisk) {
        fillFileSystem(filler);
    } else {
        fault = std::make_unique<MountOver>(folder, QFile::encodeName(folder).constData(), nullptr,
                                            MS_BIND, nullptr);
        if (!fault->mounted() || !fault->makeReadOnly())
            QSKIP("can't make a read-only bind mount here");
    }
    for (const double seconds : {6, 4}) // two connections, each fault told of once
        connection(rig, seconds);
    QStringList told = rig.prompts.texts(QStringLiteral("message"));
    QCOMPARE(told.takeFirst(), QStringLiteral("Unable to open log file"));
    if (fullDisk)
        QVERIFY(told.takeFirst().startsWith(QStringLiteral("The totals can't be saved")));
    QCOMPARE(told, QStringList());
    QCOMPARE(rig.logBytes(), before);
    QCOMPARE(rig.meter->charges().sessionTime(), 10.0);

    if (fullDisk)
        QVERIFY(QFile::remove(filler));
    else
        fault.reset();
    const qsizetype toldBefore = rig.prompts.shown.size();
    connection(rig, 5);
    QCOMPARE(rig.prompts.shown.size(), toldBefore);
    QVERIFY(rig.logBytes().startsWith(before));
    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[1][4], QByteArray("6"));
    QCOMPARE(records[2][4], QByteArray("4"));
    QCOMPARE(records[3][4], QByteArray("5"));
    QCOMPARE(StoredSettings::read(QStringLiteral("Default"), QStringLiteral("CumulativeTotal"),
                                  QStringLiteral("Time")),
             QStringLiteral("15"));
}

void TestLogFaults::logThatIsNotAFileKeepsTheRecordWaiting_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("FIFO") << true;
    QTest::newRow("link to /dev/null") << false;
}

// A FIFO or a link to /dev/null in place of log.dat takes a record and
// keeps nothing of it: the record waits as on a full disk, the user is
// told once, and it goes into the log once log.dat is a file again.
void TestLogFaults::logThatIsNotAFileKeepsTheRecordWaiting() {
    QFETCH(bool, fifo);
    MeterRig rig;
    const QByteArray path = QFile::encodeName(rig.log.path());
    if (fifo)
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), rig.log.path()));
    // Holds the FIFO open for reading, as a program waiting for it would.
    const int reader = fifo ? ::open(path.constData(), O_RDONLY | O_NONBLOCK) : -1;
    rig.start();

    connection(rig, 10);
    connection(rig, 20);
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             QStringList{QStringLiteral("Unable to open log file")});
    QCOMPARE(rig.log.pendingCount(), 2);
    if (fifo) {
        char byte = 0;
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // nothing went into it
        ::close(reader);
        QVERIFY(ExportTarget::isFifo(rig.log.path()));
    } else {
        QVERIFY(QFileInfo(rig.log.path()).isSymLink());
    }

    QVERIFY(QFile::remove(rig.log.path()));
    connection(rig, 5);
    QCOMPARE(rig.prompts.shown.size(), 1);
    const QList<QByteArrayList> records = rig.records();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0][4], QByteArray("10"));
    QCOMPARE(records[1][4], QByteArray("20"));
    QCOMPARE(records[2][4], QByteArray("5"));
}

QTEST_GUILESS_MAIN(TestLogFaults)
#include "tst_logfaults.moc"
