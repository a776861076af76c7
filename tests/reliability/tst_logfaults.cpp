// The meter's log when the data folder can't take a record: a full file
// system and a read-only data folder. The record is refused whole with
// "Unable to open log file", the file stays as it was, nothing crashes, and
// the record that waited goes in, before the next connection's, once the
// fault is gone. The totals the settings store could not take on the full
// disk are told of once and go in then too. (The store itself:
// tst_storefaults.)
#include "LogEntry.h"
#include "LogFormat.h"
#include "MeterRig.h"
#include "StoredSettings.h"

#include <QTest>

#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A file system mounted over a folder for as long as the object lives.
class MountOver {
public:
    MountOver(const QString& target, const char* source, const char* type, unsigned long flags,
              const char* options)
        : m_target(QFile::encodeName(target))
        , m_mounted(::mount(source, m_target.constData(), type, flags, options) == 0) {}
    ~MountOver() {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    MountOver(const MountOver&) = delete;
    MountOver& operator=(const MountOver&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly() const {
        return ::mount(nullptr, m_target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QByteArray m_target;
    bool m_mounted;
};

// A whole record that fills the file to the end of a page, so the next
// append needs a page of its own.
QByteArray recordFillingAPage() {
    LogEntry e;
    e.DateStarted = 45999;
    e.Profile = QStringLiteral("Default");
    e.DialUpAcount = QStringLiteral("earlier");
    const qsizetype bare = LogFormat::record(e).size();
    e.Comments = QString(::sysconf(_SC_PAGESIZE) - bare, u'x');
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
    QCOMPARE(rig.meter->charges().SessionTime(), 10.0);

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

QTEST_GUILESS_MAIN(TestLogFaults)
#include "tst_logfaults.moc"
