// SPDX-License-Identifier: GPL-3.0-or-later
// log.dat under a writer that dies: connection-cycler makes short
// connections as fast as it can and is killed with SIGKILL at random
// moments. After every kill the log reads back with every record that was
// written whole and nothing garbled; a record torn by a power cut costs only
// itself, and the next run appends after it.
#include "ConnectionScript.h"
#include "Cycler.h"
#include "LinktallyLog.h"
#include "LogFormat.h"
#include "LogReadBack.h"
#include "TempDataFolder.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <memory>

class TestLogCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void killedWriterLeavesEveryWholeRecordAndNothingElse();
    void nextRunAppendsAfterATornRecord();

private:
    QString logPath() const { return m_folder->file(QString::fromLatin1(LogFormat::kFileName)); }
    // Record i of the file is connection i, whole, except the torn ones.
    void verifyLog(const QSet<int>& torn = {});

    std::unique_ptr<TempDataFolder> m_folder;
};

namespace {

constexpr int kKills = 40;
constexpr int kTears = 12;

double durationsOf(int last, const QSet<int>& except) {
    double sum = 0;
    for (int n = 1; n <= last; ++n)
        if (!except.contains(n))
            sum += ConnectionScript::duration(n);
    return sum;
}

// Where line k (0-based) of the record at offset starts.
qint64 lineStart(const QByteArray& bytes, qint64 offset, int k) {
    for (; k > 0; --k)
        offset = bytes.indexOf('\n', offset) + 1;
    return offset;
}

} // namespace

void TestLogCrash::verifyLog(const QSet<int>& torn) {
    const LogReadBack back = LogReadBack::of(logPath());
    for (int i = 0; i < back.size(); ++i) {
        const int n = i + 1;
        if (torn.contains(n)) {
            QVERIFY2(!back.complete[i],
                     qPrintable(QStringLiteral("torn record %1 read as whole").arg(n)));
            continue;
        }
        QVERIFY2(back.complete[i], qPrintable(QStringLiteral("record %1 is not whole").arg(n)));
        QVERIFY2(ConnectionScript::isRecordOf(back.entries[i], n),
                 qPrintable(QStringLiteral("record %1 reads as %2, %3 s")
                                .arg(n)
                                .arg(back.entries[i].connectionName)
                                .arg(back.entries[i].duration)));
    }
    const LinktallyLog log(logPath());
    QCOMPARE(log.entryCount(), back.size());
    QCOMPARE(log.totalTime(), durationsOf(int(back.size()), torn));
}

void TestLogCrash::killedWriterLeavesEveryWholeRecordAndNothingElse() {
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator random(seed);
    int inFile = 0;
    for (int round = 0; round < kKills; ++round) {
        QProcess writer;
        Cycler::start(writer, inFile + 1);
        QVERIFY(writer.waitForStarted());
        QThread::usleep(random.bounded(2000u, 40000u));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));
        QVERIFY2(writer.exitStatus() == QProcess::CrashExit,
                 writer.readAllStandardError().constData());

        const int confirmed = std::max(inFile, Cycler::lastLogged(writer));
        const qsizetype records = LogReadBack::of(logPath()).size();
        // The one being written when the kill came is there whole or not at all.
        QVERIFY2(
            records == confirmed || records == confirmed + 1,
            qPrintable(QStringLiteral("%1 records, %2 said written").arg(records).arg(confirmed)));
        verifyLog();
        if (QTest::currentTestFailed())
            return;
        inFile = int(records);
    }
    QVERIFY2(inFile >= 200,
             qPrintable(QStringLiteral("only %1 connections before the kills").arg(inFile)));
}

void TestLogCrash::nextRunAppendsAfterATornRecord() {
    QRandomGenerator random(QRandomGenerator::global()->generate());
    QSet<int> torn;
    int inFile = 0;
    for (int round = 0; round < kTears; ++round) {
        QVERIFY(Cycler::run(inFile + 1, 3));
        inFile += 3;
        // Cut the last record somewhere after its marker and before its flag,
        // leaving at least one byte of its date: a marker with nothing after it
        // starts no record.
        const LogReadBack back = LogReadBack::of(logPath());
        QCOMPARE(back.size(), inFile);
        QFile file(logPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const qint64 offset = back.records.last().offset;
        const qint64 from = lineStart(bytes, offset, 1);
        const qint64 to = lineStart(bytes, offset, 8);
        QVERIFY(file.resize(from + 1 + qint64(random.bounded(quint32(to - from)))));
        torn.insert(inFile);
    }
    QVERIFY(Cycler::run(inFile + 1, 3));
    QCOMPARE(LogReadBack::of(logPath()).size(), inFile + 3);
    verifyLog(torn);
}

QTEST_GUILESS_MAIN(TestLogCrash)
#include "tst_logcrash.moc"
