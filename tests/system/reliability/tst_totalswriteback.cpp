// SPDX-License-Identifier: GPL-3.0-or-later
// The running totals are written back while the program runs, not only at
// exit, so a crash loses at most a minute of metering: every minute of the
// slow tick while anything changed, and whenever a connection ends. The
// session is still folded only once, at exit. (A killed linktally:
// tst_lineendtoend.) Another program holding the store's write lock does
// not stop the meter: the totals wait and go in once the lock is gone.
#include "GuiTestSupport.h"
#include "Meter.h"
#include "ProfileSettingsLoader.h"
#include "SettingsWriter.h"
#include "StoreWriteLock.h"
#include "StoredSettings.h"

#include <QTest>

class TestTotalsWriteBack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totalsReachTheStoreEveryMinuteAndAtEachHangUp();
    void busyStoreDoesNotStopTheMeter_data();
    void busyStoreDoesNotStopTheMeter();
};

namespace {

QString stored(const char* section, const char* name) {
    return StoredSettings::read(QStringLiteral("Default"), QString::fromLatin1(section),
                                QString::fromLatin1(name));
}

// A minute and more of both ticks.
void runFor(MainWindowFixture& f, int seconds) {
    for (int t = 0; t < seconds; t += 2) {
        f.clock.advance(2);
        tick(f.window.get(), "Timer1");
        tick(f.window.get(), "Timer2");
    }
}

} // namespace

void TestTotalsWriteBack::totalsReachTheStoreEveryMinuteAndAtEachHangUp() {
    MainWindowFixture f;
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "1");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "1000");
    StoredSettings::write("Default", "ISP Charges", "LastReset",
                          "12"); // this month's reset is done
    MainWindow* window = f.load();
    f.line.connected();
    tick(window, "Timer1");
    QVERIFY(window->meter()->state().timing);

    runFor(f, 58);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("100"));
    runFor(f, 2);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("160"));
    QCOMPARE(stored("CumulativeTotal", "Money"), QStringLiteral("1.01")); // Daytime, 0.01 a minute
    QCOMPARE(stored("ISP Charges", "FreeTimeLeft"), QStringLiteral("940"));
    // Nothing folded in memory.
    QCOMPARE(f.state.profile.cumulativeTime, 100.0);
    QCOMPARE(window->meter()->state().sessionTimeBase, 0.0);

    runFor(f, 60);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("220"));

    // A hang-up writes at once.
    f.clock.advance(10);
    f.line.idle();
    tick(window, "Timer1");
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("230"));

    // Idle, nothing changes and nothing is written.
    StoredSettings::write("Default", "CumulativeTotal", "Time", "untouched");
    runFor(f, 180);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("untouched"));

    // The exit writes the session once.
    window->unloadFor(MainWindow::UnloadMode::SessionEnd);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("230"));
    QCOMPARE(stored("ISP Charges", "FreeTimeLeft"), QStringLiteral("870"));
}

void TestTotalsWriteBack::busyStoreDoesNotStopTheMeter_data() {
    QTest::addColumn<bool>("exitWhileHeld");
    QTest::newRow("lock goes while running") << false;
    QTest::newRow("exit while held, kept for the next start") << true;
}

// Two connections are made during 25 s in which another program holds the
// store's write lock: both are logged and charged while it still holds it,
// the user is told once that the store is busy, and the totals reach the
// store once the lock goes (or, at an exit meanwhile, at the next start).
void TestTotalsWriteBack::busyStoreDoesNotStopTheMeter() {
    QFETCH(bool, exitWhileHeld);
    if (StoreWriteLock::shell().isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    MainWindowFixture f;
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    StoredSettings::write("Default", "ISP Charges", "LastReset", "12");
    MainWindow* window = f.load();
    StoreWriteLock lock;
    QVERIFY(lock.hold(f.folder.file(QStringLiteral("registry.db"))));

    f.line.connected();
    runFor(f, 10);
    f.line.idle();
    runFor(f, 4);
    f.line.connected();
    runFor(f, 8);
    f.line.idle();
    runFor(f, 4);

    QVERIFY(lock.isHeld()); // all of this while the other program held the store
    QFile log(f.folder.file(QStringLiteral("log.dat")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("\r\n"), 20); // two records
    QCOMPARE(window->meter()->charges().sessionTime(), 18.0);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("100"));
    const QStringList told = Dialogs::shownTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("is busy")), qPrintable(told[0]));

    if (exitWhileHeld) {
        window->unloadFor(MainWindow::UnloadMode::SessionEnd);
        QVERIFY(QFile::exists(SettingsWriter::keptPath()));
        lock.release();
        QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("100"));
        ProfileSettings next;
        QVERIFY(ProfileSettingsLoader(f.state.settings, 46000).load(next).ok());
        QCOMPARE(next.cumulativeTime, 118.0);
    } else {
        lock.release();
        runFor(f, 2);
        QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("118"));
        QCOMPARE(Dialogs::shownTexts().size(), 1);
    }
    QVERIFY(!QFile::exists(SettingsWriter::keptPath()));
}

QTEST_MAIN(TestTotalsWriteBack)
#include "tst_totalswriteback.moc"
