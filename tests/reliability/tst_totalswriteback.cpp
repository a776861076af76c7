// The running totals are written back while the program runs, not only at
// exit, so a crash loses at most a minute of metering: every minute of the
// slow tick while anything changed, and whenever a connection ends. The
// session is still folded only once, at exit. (A killed linktally:
// tst_lineendtoend.)
#include "GuiTestSupport.h"
#include "Meter.h"
#include "StoredSettings.h"

#include <QTest>

class TestTotalsWriteBack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totalsReachTheStoreEveryMinuteAndAtEachHangUp();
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
    frmMain* window = f.load();
    f.line.connected();
    tick(window, "Timer1");
    QVERIFY(window->meter()->state().Timing);

    runFor(f, 58);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("100"));
    runFor(f, 2);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("160"));
    QCOMPARE(stored("CumulativeTotal", "Money"), QStringLiteral("1.01")); // Daytime, 0.01 a minute
    QCOMPARE(stored("ISP Charges", "FreeTimeLeft"), QStringLiteral("940"));
    // Nothing folded in memory.
    QCOMPARE(f.state.Profile.CumulativeTime, 100.0);
    QCOMPARE(window->meter()->state().SessionTimeBase, 0.0);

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
    window->unloadFor(frmMain::UnloadMode::SessionEnd);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("230"));
    QCOMPARE(stored("ISP Charges", "FreeTimeLeft"), QStringLiteral("870"));
}

QTEST_MAIN(TestTotalsWriteBack)
#include "tst_totalswriteback.moc"
