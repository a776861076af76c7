// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountOver.h"
#include "ProfileSettingsLoader.h"
#include "RegistryStore.h"
#include "RegistryValues.h"
#include "Settings.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Registry;

namespace {

// Both the parent and every writer child use this one key, so the parent can read back what the
// children wrote.
const QString kKey = QStringLiteral("Software\\Brindle\\Linktally\\Faults");

// The text a writer stores under a name, long enough that some writes span
// many pages of the store.
QString valueFor(const QString& name, int i) {
    // Every seventh index gets 200,000 characters, enough to span many pages. Other indices get 1
    // + (i * 37) % 3000. For example, i = 1 gives 38 and i = 100 gives 1 + 3700 % 3000 = 701.
    const int length = i % 7 == 0 ? 200'000 : 1 + (i * 37) % 3000;
    QString text = name + u':';
    // leftJustified pads with the letter chosen by i % 26 and never cuts. A name longer than the
    // length is kept whole, and the text still depends on both name and i, so a value read back
    // under the wrong name fails the comparison.
    return text.leftJustified(length, QChar(u'a' + i % 26));
}

void writeText(const QString& key, const QString& name, const QString& text) {
    // The tests below expect a refused write to throw RegistryError, which failedWriteNumber and
    // writeUntilKilled catch.
    writeRegistryValue(key, name, REG_SZ, text);
}

QString readText(const QString& key, const QString& name) {
    // The tests treat an empty result as "the value is not stored", both for values never written
    // and for damaged stores.
    return readRegistryValue(key, name).toText();
}

// The store file's own verdict, read through a connection of its own that
// can't change it.
QString integrityCheck(const QString& file) {
    sqlite3* db = nullptr;
    QString verdict;
    // If the open fails, verdict stays empty, which never equals "ok", so the caller's comparison
    // fails.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        // Only the first row is read: a sound file answers with the single row "ok", and a damaged
        // one lists its first problem there.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        else
            verdict = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(check);
    }
    // Called even when the open failed, because sqlite3_open_v2 can hand back a handle that still
    // has to be released.
    sqlite3_close_v2(db);
    return verdict;
}

QByteArray fileBytes(const QString& file) {
    QFile f(file);
    // A file that can't be opened gives empty bytes, so a comparison with saved contents then
    // fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A write to the store that is expected to fail: the number it raised,
// or 0 when it did not raise.
qint32 failedWriteNumber(const std::function<void()>& write) {
    // Only RegistryError is caught; any other exception leaves the test function.
    try {
        write();
    } catch (const RegistryError& e) {
        return e.number();
    }
    // 0 means the write succeeded, so a check that expects an error number also fails when nothing
    // was refused.
    return 0;
}

bool isTransaction(int i) {
    // True for i = 2, 5, 8 and so on. Writer and parent both use it to decide whether a name
    // stands for 20 values or for one.
    return i % 3 == 2;
}

// The writer child: writes values one after the other, and every third
// change is a transaction of several values. After each write returns it
// reports the name on its standard output, so the parent knows what was
// committed when it kills the child.
int writeUntilKilled(const QString& prefix, int count) {
    // The exit codes 2, 3 and 4 tell the parent which step failed; the survivor must end with 0.
    for (int i = 0; i < count; ++i) {
        const QString name = prefix + QString::number(i);
        if (isTransaction(i)) {
            // Writes name.0 to name.19 together. The lambda stops at the first setValue that is
            // not Ok and returns false, and a non-Ok status ends the child with 2.
            const auto status = RegistryStore::current().transaction([&](RegistryStore& store) {
                for (int k = 0; k < 20; ++k) {
                    // setValue takes raw bytes, so the UTF-8 text gets its terminating NUL
                    // appended by hand, as the "stored\0" value further down also carries one.
                    const QByteArray data = valueFor(name, k).toUtf8() + '\0';
                    if (store.setValue(HKEY_LOCAL_MACHINE, kKey, name + u'.' + QString::number(k),
                                       REG_SZ, data) != RegistryStore::WriteStatus::Ok)
                        return false;
                }
                return true;
            });
            if (status != RegistryStore::WriteStatus::Ok)
                return 2;
        } else {
            try {
                writeText(kKey, name, valueFor(name, i));
            } catch (const RegistryError&) {
                return 3;
            }
        }
        // Reported only after the write returned, so each whole line names a committed write. A
        // kill between the write and the report loses only the line, never adds a name the store
        // lacks.
        const QByteArray line = name.toUtf8() + '\n';
        // A raw write on the descriptor rather than buffered output, so the line leaves the
        // process at once and a SIGKILL can't strand it in a buffer.
        if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            return 4;
    }
    return 0;
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a fresh data folder, and cleanup drops it, so no store carries over
    // from one test to the next.
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void killedWritersLoseNothingCommitted();
    void damagedStoreIsNeverWritten_data();
    void damagedStoreIsNeverWritten();
    void fullDiskFailsWritesAndRecovers();
    void readOnlyDataFolderReadsButRefusesWrites();

private:
    QProcess* startWriter(const QString& prefix, int count);
    std::unique_ptr<TempDataFolder> m_folder;
};

// Runs this same test binary again with LT_STORE_WRITER set. main sees the variable and runs
// writeUntilKilled instead of the tests.
QProcess* TestStoreFaults::startWriter(const QString& prefix, int count) {
    auto* writer = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LT_STORE_WRITER"), prefix);
    env.insert(QStringLiteral("LT_STORE_WRITES"), QString::number(count));
    writer->setProcessEnvironment(env);
    // The child's stderr goes straight to the test's own stderr, while stdout stays captured for
    // the reported names.
    writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer->start(QCoreApplication::applicationFilePath(), {});
    writer->waitForStarted();
    return writer;
}

// Two writers at once, one of them killed in the middle of its loop, round
// after round: every write that returned is in the store, a transaction is
// there whole or not at all, and the file stays sound.
void TestStoreFaults::killedWritersLoseNothingCommitted() {
    RegistryStore::current(); // the store exists, in WAL mode, before the writers start
    constexpr int kRounds = 10;
    constexpr int kWrites = 120;
    QStringList committed;
    QStringList transactionsInFlight;
    auto* random = QRandomGenerator::global();
    for (int round = 0; round < kRounds; ++round) {
        const QString victimPrefix = QStringLiteral("r%1-killed-").arg(round);
        const QString survivorPrefix = QStringLiteral("r%1-kept-").arg(round);
        // Asked for a million writes so it is still writing when it is killed.
        QProcess* victim = startWriter(victimPrefix, 1'000'000);
        QProcess* survivor = startWriter(survivorPrefix, kWrites);
        // Kills and reaps both children on every way out of the round, including a failed QVERIFY
        // that returns early; killing a child that already ended does no harm.
        auto stop = qScopeGuard([&] {
            for (QProcess* p : {victim, survivor}) {
                p->kill();
                p->waitForFinished(5000);
                p->deleteLater();
            }
        });

        // Let the victim get some writes done, then kill it at a random moment.
        const int before = 5 + int(random->bounded(40));
        QByteArray victimOutput;
        // waitForReadyRead gives up after 100 ms, so the Running check runs again even when no
        // output arrives.
        while (victimOutput.count('\n') < before) {
            QVERIFY2(victim->state() == QProcess::Running, "the writer ended early");
            victim->waitForReadyRead(100);
            victimOutput += victim->readAllStandardOutput();
        }
        // A random pause of 0 to 2999 microseconds, so the kill lands at different points inside a
        // write.
        QThread::usleep(random->bounded(3000));
        ::kill(pid_t(victim->processId()), SIGKILL);
        QVERIFY(victim->waitForFinished(10000));
        // CrashExit shows the child died from the signal rather than returning from its loop.
        QCOMPARE(victim->exitStatus(), QProcess::CrashExit);
        // Lines the child wrote before it died may still be waiting in the pipe.
        victimOutput += victim->readAllStandardOutput();

        QVERIFY(survivor->waitForFinished(60000));
        QCOMPARE(survivor->exitCode(), 0);
        const QByteArray survivorOutput = survivor->readAllStandardOutput();
        // The survivor must finish all 120 writes even though the other writer died while writing
        // the same store.
        QCOMPARE(int(survivorOutput.count('\n')), kWrites);

        // Only whole lines are reported writes.
        for (const QByteArray& output : {victimOutput, survivorOutput}) {
            // Cutting at the last newline drops a partial line and leaves no empty entry after the
            // split.
            const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
            for (const QByteArray& line : lines)
                committed << QString::fromUtf8(line);
        }
        const int reported = int(victimOutput.count('\n'));
        // Index reported is the first unreported one. Among any three consecutive indices exactly
        // one satisfies i % 3 == 2, so each round checks the transaction nearest after the last
        // report.
        for (int i = reported; i < reported + 3; ++i)
            if (isTransaction(i))
                transactionsInFlight << victimPrefix + QString::number(i);
    }

    for (const QString& name : std::as_const(committed)) {
        // The index is the text after the last '-'. For example, "r3-killed-17" gives 17, which
        // decides the layout and the expected text.
        const int i = name.section(u'-', -1).toInt();
        if (isTransaction(i)) {
            for (int k = 0; k < 20; ++k)
                QVERIFY2(readText(kKey, name + u'.' + QString::number(k)) == valueFor(name, k),
                         qPrintable(name));
        } else {
            QVERIFY2(readText(kKey, name) == valueFor(name, i), qPrintable(name));
        }
    }
    for (const QString& name : std::as_const(transactionsInFlight)) {
        int present = 0;
        for (int k = 0; k < 20; ++k)
            present += readText(kKey, name + u'.' + QString::number(k)).isEmpty() ? 0 : 1;
        // A count between 1 and 19 means a transaction was partly committed.
        QVERIFY2(present == 0 || present == 20,
                 qPrintable(QStringLiteral("%1: %2 of 20").arg(name).arg(present)));
    }
    // Checked once, after all ten rounds, on the store file that every writer shared.
    QCOMPARE(integrityCheck(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))),
             QStringLiteral("ok"));
}

void TestStoreFaults::damagedStoreIsNeverWritten_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut after its first page") << QStringLiteral("truncate");
    QTest::newRow("pages overwritten") << QStringLiteral("overwrite");
    QTest::newRow("header overwritten") << QStringLiteral("header");
}

// A damaged store is left exactly as it is for the user to rescue: every
// write raises 26001, every read gives the default, and the settings load
// reports the failure instead of stopping.
void TestStoreFaults::damagedStoreIsNeverWritten() {
    QFETCH(QString, damage);
    const QString file = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    {
        // Closed at the end of the block; the next check expects no -wal file, so the main file
        // holds every write before it is damaged.
        RegistryStore store(file);
        // 200 distinct names over ten subkeys, each value at most 500 characters: enough for the
        // file to exceed eight 4096-byte pages.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(store.setValue(HKEY_LOCAL_MACHINE, kKey + u'\\' + QString::number(i % 10),
                                    QString::number(i), REG_SZ,
                                    valueFor(QString::number(i), i).left(500).toUtf8()),
                     RegistryStore::WriteStatus::Ok);
    }
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    QByteArray bytes = fileBytes(file);
    // Each kind of damage keeps or spares the first 4096 bytes, so there must be pages after it to
    // cut or overwrite.
    QVERIFY(bytes.size() > 8 * 4096);
    if (damage == u"truncate")
        bytes.truncate(4096);
    else if (damage == u"overwrite")
        bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\xA5'));
    else
        bytes.replace(0, 16, QByteArray(16, '\0'));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // The store the program uses must report the damage and name the damaged file in its message.
    QVERIFY2(RegistryStore::current().healthError().contains(file),
             qPrintable(RegistryStore::current().healthError()));
    // String, DWORD, binary and a Settings write are all refused with the same number.
    QCOMPARE(failedWriteNumber([] { writeText(kKey, QStringLiteral("A"), QStringLiteral("x")); }),
             kErrKeyNotWritable);
    QCOMPARE(failedWriteNumber([] { writeRegistryValue(kKey, QStringLiteral("D"), REG_DWORD, 7); }),
             kErrKeyNotWritable);
    QCOMPARE(failedWriteNumber([] {
                 writeRegistryValue(kKey, QStringLiteral("B"), REG_BINARY, QByteArray("b"));
             }),
             kErrKeyNotWritable);
    Settings settings(QStringLiteral("Default"));
    QCOMPARE(failedWriteNumber([&] {
                 settings.writeProgramSetting(QStringLiteral("NumOfProfiles"), QStringLiteral("1"));
             }),
             kErrKeyNotWritable);

    // A value written before the damage now reads as empty rather than being partly recovered.
    QCOMPARE(readText(kKey + QStringLiteral("\\3"), QStringLiteral("3")), QString());
    // The caller's default comes back instead of anything read from the damaged file.
    QCOMPARE(RegistryValues::read(HKEY_LOCAL_MACHINE, kKey + QStringLiteral("\\3"),
                                  QStringLiteral("3"), QStringLiteral("fallback"))
                 .toText(),
             QStringLiteral("fallback"));

    ProfileSettings loaded;
    // Loading must return a report rather than throw, and the first number it carries is the
    // refused write.
    const LoadReport report = ProfileSettingsLoader(settings, 46000).load(loaded);
    QVERIFY(!report.ok());
    QCOMPARE(report.firstNumber, kErrKeyNotWritable);

    // Every byte is as the test left it, so no write, repair or truncation touched the file.
    QCOMPARE(fileBytes(file), bytes);
}

// A full data folder fails the writes with the store's error numbers and
// no crash; once space is free again, writes work and nothing committed
// before is lost.
void TestStoreFaults::fullDiskFailsWritesAndRecovers() {
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs as the data folder needs root");
    const QString folder = m_folder->file(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder));
    // A 512k tmpfs over the folder, small enough to fill quickly.
    MountOver tmpfs(folder, "tmpfs", "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700");
    if (!tmpfs.mounted())
        QSKIP("can't mount a tmpfs here (no CAP_SYS_ADMIN)");
    // The store is expected in this folder from here on, as the integrity check at the end reads
    // the file there.
    qputenv("LINKTALLY_HOME", QFile::encodeName(folder));

    // Values committed before the disk fills; they must survive the failures and the recovery.
    for (int i = 0; i < 20; ++i)
        writeText(kKey, QStringLiteral("before%1").arg(i),
                  valueFor(QStringLiteral("b"), i).left(2000));

    // Fill what is left of the file system.
    const QString fillerPath = folder + QStringLiteral("/filler");
    {
        QFile filler(fillerPath);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Adds blocks until a write or flush falls short. The flush makes the file system refuse
        // now rather than when the file closes.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    QStringList written;
    qint32 number = 0;
    // Each value is 200,000 characters (index 7). Some writes may still succeed in leftover space;
    // they are recorded, and the loop stops at the first refusal.
    for (int i = 0; i < 50 && number == 0; ++i) {
        const QString name = QStringLiteral("full%1").arg(i);
        number = failedWriteNumber([&] { writeText(kKey, name, valueFor(name, 7)); });
        if (number == 0)
            written << name;
    }
    // Either number is accepted.
    QVERIFY2(number == kErrKeyNotWritable || number == kErrWriteFailed,
             qPrintable(QString::number(number)));
    // The refused name is full followed by written.size(), since the loop stops at the first
    // failure, and none of it may be stored.
    QCOMPARE(readText(kKey, QStringLiteral("full%1").arg(written.size())), QString());

    // Once the filler is gone, writes must work again without reopening anything.
    QVERIFY(QFile::remove(fillerPath));
    writeText(kKey, QStringLiteral("after"), valueFor(QStringLiteral("after"), 7));
    QCOMPARE(readText(kKey, QStringLiteral("after")), valueFor(QStringLiteral("after"), 7));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(readText(kKey, QStringLiteral("before%1").arg(i)),
                 valueFor(QStringLiteral("b"), i).left(2000));
    // Writes that succeeded while space ran short are kept.
    for (const QString& name : std::as_const(written))
        QCOMPARE(readText(kKey, name), valueFor(name, 7));
    QCOMPARE(integrityCheck(folder + u'/' + QLatin1String(RegistryStore::kFileName)),
             QStringLiteral("ok"));
}

// A data folder on a read-only file system: the settings read as stored,
// every write raises 26001, and the store is not reported as damaged.
void TestStoreFaults::readOnlyDataFolderReadsButRefusesWrites() {
    if (::geteuid() != 0)
        QSKIP("a read-only bind mount as the data folder needs root");
    const QString file = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    {
        RegistryStore store(file);
        // The length 7 keeps the terminating NUL in the data; it reads back as "stored" without
        // it.
        QCOMPARE(store.setValue(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Kept"), REG_SZ,
                                QByteArray("stored\0", 7)),
                 RegistryStore::WriteStatus::Ok);
    }
    const QByteArray bytes = fileBytes(file);
    // The same folder seen through a read-only bind mount.
    const QTemporaryDir readOnly;
    // A bind mount of the data folder, then made read-only; if either step fails, the test is
    // skipped.
    MountOver view(readOnly.path(), QFile::encodeName(m_folder->path()).constData(), nullptr,
                   MS_BIND, nullptr);
    if (!view.mounted() || !view.makeReadOnly())
        QSKIP("can't make a read-only bind mount here");
    // The store is reached through the read-only view, while file still names the writable
    // original for the byte comparison.
    qputenv("LINKTALLY_HOME", QFile::encodeName(readOnly.path()));

    // Unlike a damaged file, a read-only folder gives no health error.
    QCOMPARE(RegistryStore::current().healthError(), QString());
    QCOMPARE(readText(kKey, QStringLiteral("Kept")), QStringLiteral("stored"));
    QCOMPARE(failedWriteNumber(
                 [] { writeText(kKey, QStringLiteral("Kept"), QStringLiteral("changed")); }),
             kErrKeyNotWritable);
    Settings settings;
    QCOMPARE(failedWriteNumber([&] {
                 settings.writeProgramSetting(QStringLiteral("NumOfProfiles"), QStringLiteral("2"));
             }),
             kErrKeyNotWritable);
    QCOMPARE(readText(kKey, QStringLiteral("Kept")), QStringLiteral("stored"));
    // Neither refused write changed a byte of the file.
    QCOMPARE(fileBytes(file), bytes);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A child started by startWriter runs the write loop and exits with its code; it never runs
    // the tests.
    if (qEnvironmentVariableIsSet("LT_STORE_WRITER"))
        return writeUntilKilled(qEnvironmentVariable("LT_STORE_WRITER"),
                                qEnvironmentVariableIntValue("LT_STORE_WRITES"));
    TestStoreFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storefaults.moc"
