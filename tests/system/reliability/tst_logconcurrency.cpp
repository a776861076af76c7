// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer saving edits while linktally's log writer appends, round after
// round: each round loads log.dat afresh, deletes a record, changes a
// comment and saves. No appended record is lost or doubled, and the file
// holds whole records only whenever no writer holds its lock.
// (tst_linktallylog covers one long-lived load saved over and over against
// an appender that writes head and comment separately.)
#include "ConnectionScript.h"
#include "Cycler.h"
#include "LinktallyLog.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "LogReadBack.h"
#include "TempDataFolder.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <memory>

class TestLogConcurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void editsSavedWhileAppendingLoseNoRecord();

private:
    QString logPath() const { return m_folder->file(QString::fromLatin1(LogFormat::kFileName)); }
    std::unique_ptr<TempDataFolder> m_folder;
};

namespace {

constexpr int kBefore = 100;    // records in the log when the viewer starts
constexpr int kAppended = 1500; // records the writer appends meanwhile
constexpr int kPauseUs = 300;   // between two of them

int numberOf(const LogEntry& e) {
    return e.connectionName.startsWith(QStringLiteral("line ")) ? e.connectionName.mid(5).toInt()
                                                                : 0;
}

} // namespace

void TestLogConcurrency::editsSavedWhileAppendingLoseNoRecord() {
    QVERIFY(Cycler::run(1, kBefore));
    QProcess writer;
    Cycler::start(writer, kBefore + 1, kAppended, kPauseUs);
    QVERIFY(writer.waitForStarted());

    QSet<int> deleted;
    QHash<int, QString> comments;
    int saves = 0;
    while (writer.state() != QProcess::NotRunning) {
        LinktallyLog log(logPath());
        const int first = numberOf(log.entry(1));
        if (first <= kBefore / 2) {
            log.deleteEntry(1);
            deleted.insert(first);
        }
        const int edited = numberOf(log.entry(1));
        comments[edited] = QStringLiteral("save %1").arg(++saves);
        log.setComments(1, comments[edited]);
        QCOMPARE(log.saveEntries(), std::nullopt);
        {
            const LogFileLock lock(logPath());
            QVERIFY(lock.isLocked());
            QVERIFY2(LogReadBack::of(logPath()).allComplete(),
                     qPrintable(QStringLiteral("after save %1").arg(saves)));
        }
        writer.waitForFinished(5); // the writer's turn at the lock
    }
    QVERIFY2(writer.exitCode() == 0,
             qPrintable(QStringLiteral("saves %1: ").arg(saves) + writer.readAllStandardError()));
    QVERIFY2(saves > 10, "the saves did not overlap the appends");

    // Every record not deleted, once, in the order written.
    const LogReadBack back = LogReadBack::of(logPath());
    QVERIFY(back.allComplete());
    QCOMPARE(back.size(), kBefore + kAppended - deleted.size());
    int expected = 0;
    for (const LogEntry& e : back.entries) {
        do
            ++expected;
        while (deleted.contains(expected));
        LogEntry plain = e;
        QCOMPARE(plain.comments, comments.value(expected));
        plain.comments.clear();
        QVERIFY2(
            ConnectionScript::isRecordOf(plain, expected),
            qPrintable(
                QStringLiteral("%1 where record %2 belongs").arg(e.connectionName).arg(expected)));
    }
}

QTEST_GUILESS_MAIN(TestLogConcurrency)
#include "tst_logconcurrency.moc"
