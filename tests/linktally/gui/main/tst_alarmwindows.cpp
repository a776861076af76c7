// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmWindow.h"
#include "Dialogs.h"
#include "DisconnectAlarmWindow.h"
#include "FakeClock.h"
#include "GuiTestSupport.h"
#include "WindowPrompts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The alarm windows by themselves: the countdown on a clock the test moves,
// the hang-up it calls, and the buttons.
class tst_AlarmWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test row: the counted hang-ups, the refusal and the window from the
    // previous row are cleared, and the Dialogs test state (including beep counts) is reset.
    void init();

    void plainAlarmBeepsShowsTheMessageAndCloses();
    void countdown_data();
    void countdown();
    void hangUpLeavesTheWindowOpenWithOk();
    void tickedBoxHoldsTheCountdownButTimeRunsOn();
    void disconnectNowHangsUpAndCloses();
    void failedHangUpSaysWhyAndOffersItAgain_data();
    void failedHangUpSaysWhyAndOffersItAgain();
    void dontDisconnectKeepsTheLine_data();
    void dontDisconnectKeepsTheLine();
    void promptsOverAnUnseenWindowOpenMidScreen_data();
    void promptsOverAnUnseenWindowOpenMidScreen();

private:
    // Opens a countdown window on the test's clock whose hang-up callback counts each call and
    // returns m_refusal.
    DisconnectAlarmWindow* open(int countdownSeconds);
    // Fires the window's Timer1 once by hand, so the countdown advances only when the test asks;
    // the time left comes from m_clock, not from how often the timer fires.
    void tickCountdown();
    QLabel* seconds() const { return child<QLabel>(m_window.get(), "lblSecondsToDiscon"); }
    QPushButton* stay() const { return child<QPushButton>(m_window.get(), "cmdStayConnected"); }
    QPushButton* now() const { return child<QPushButton>(m_window.get(), "cmdDisconnectNow"); }
    QCheckBox* never() const { return child<QCheckBox>(m_window.get(), "chkDontDisconnect"); }

    FakeClock m_clock;
    int m_hangUps = 0;
    // An empty string means the hang-up worked; any other text is taken as the reason it failed.
    QString m_refusal; // what the hang-up returns
    std::unique_ptr<DisconnectAlarmWindow> m_window;
};

void tst_AlarmWindows::init() {
    Dialogs::setTestMode(true);
    Dialogs::resetTestState();
    m_hangUps = 0;
    m_refusal.clear();
    m_window.reset();
}

DisconnectAlarmWindow* tst_AlarmWindows::open(int countdownSeconds) {
    m_window = std::make_unique<DisconnectAlarmWindow>(
        QStringLiteral("You have spent more than £05.00"), countdownSeconds, m_clock, [this] {
            ++m_hangUps;
            return m_refusal;
        });
    m_window->show();
    return m_window.get();
}

void tst_AlarmWindows::tickCountdown() {
    auto* timer = child<QTimer>(m_window.get(), "Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 50);
    QMetaObject::invokeMethod(timer, "timeout");
}

void tst_AlarmWindows::plainAlarmBeepsShowsTheMessageAndCloses() {
    AlarmWindow window(QStringLiteral("You have run out of ISP free time"));
    // The beep comes when the window is built, before it is shown.
    QCOMPARE(Dialogs::beeps(), 1);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Linktally Alarm"));
    QCOMPARE(child<QLabel>(&window, "text")->text(),
             QStringLiteral("You have run out of ISP free time"));
    auto* ok = child<QPushButton>(&window, "Command1");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

// The time left is countdownSeconds minus elapsed, rounded half to even and shown with at least
// two digits: 25 − 22.5 = 2.5 gives "02", 25 − 23.5 = 1.5 gives "02", 25 − 24.4 = 0.6 gives "01",
// and 25 − 24.5 = 0.5 rounds to 0, which hangs up. A three-digit 120 is shown in full.
void tst_AlarmWindows::countdown_data() {
    QTest::addColumn<int>("countdownSeconds");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("hangUps");
    QTest::newRow("25 s, at first") << 25 << 0.0 << "25" << 0;
    QTest::newRow("5 s before the end") << 25 << 20.0 << "05" << 0;
    QTest::newRow("2.5 s left shows 2 (half to even)") << 25 << 22.5 << "02" << 0;
    QTest::newRow("1.5 s left shows 2 (half to even)") << 25 << 23.5 << "02" << 0;
    QTest::newRow("0.6 s left shows 1") << 25 << 24.4 << "01" << 0;
    QTest::newRow("0.5 s left hangs up") << 25 << 24.5 << "00" << 1;
    QTest::newRow("overdue hangs up") << 25 << 90.0 << "00" << 1;
    QTest::newRow("0 s hangs up on the first tick") << 0 << 0.0 << "00" << 1;
    QTest::newRow("three digits") << 120 << 0.0 << "120" << 0;
}

void tst_AlarmWindows::countdown() {
    QFETCH(int, countdownSeconds);
    QFETCH(double, elapsed);
    QFETCH(QString, shown);
    QFETCH(int, hangUps);
    open(countdownSeconds);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Linktally Alarm"));
    QCOMPARE(Dialogs::beeps(), 1);
    QCOMPARE(child<QLabel>(m_window.get(), "text")->text(),
             QStringLiteral("You have spent more than £05.00"));
    // The clock moves first; the single tick then reads the time left from it.
    m_clock.advance(elapsed);
    tickCountdown();
    QCOMPARE(seconds()->text(), shown);
    QCOMPARE(m_hangUps, hangUps);
    // Once the line is hung up, there is nothing left to stay connected to, so the same button
    // just closes the window.
    QCOMPARE(stay()->text(), hangUps ? QStringLiteral("OK") : QStringLiteral("Don't Disconnect"));
}

void tst_AlarmWindows::hangUpLeavesTheWindowOpenWithOk() {
    open(0);
    // No tickCountdown here: with 0 seconds the window's own running timer is enough to hang up.
    QTRY_COMPARE(m_hangUps, 1); // by the window's own timer
    QVERIFY(m_window->isVisible());
    QCOMPARE(stay()->text(), QStringLiteral("OK"));
    QVERIFY(!now()->isEnabled());
    QVERIFY(!never()->isEnabled());
    m_clock.advance(10);
    // Ticks after the hang-up do not call it again.
    tickCountdown();
    QCOMPARE(m_hangUps, 1);
    QTest::mouseClick(stay(), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // Closing with "OK" after a hang-up does not count as asking never to disconnect.
    QVERIFY(!m_window->dontEverDisconnect());
}

void tst_AlarmWindows::tickedBoxHoldsTheCountdownButTimeRunsOn() {
    open(25);
    tickCountdown();
    QTest::mouseClick(never(), Qt::LeftButton);
    QVERIFY(never()->isChecked());
    QVERIFY(!now()->isEnabled());
    // 30 s passes with the box ticked: the shown time stays frozen at 25 and nothing hangs up.
    m_clock.advance(30);
    tickCountdown();
    QCOMPARE(seconds()->text(), QStringLiteral("25"));
    QCOMPARE(m_hangUps, 0);
    // Unticked, it resumes at the true time left: here none.
    QTest::mouseClick(never(), Qt::LeftButton);
    QVERIFY(now()->isEnabled());
    tickCountdown();
    QCOMPARE(m_hangUps, 1);
}

void tst_AlarmWindows::disconnectNowHangsUpAndCloses() {
    open(25);
    QTest::mouseClick(now(), Qt::LeftButton);
    QCOMPARE(m_hangUps, 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->dontEverDisconnect());
    // The timer stops with the hang-up, so no tick can fire into a closed window.
    QVERIFY(!child<QTimer>(m_window.get(), "Timer1")->isActive());
}

void tst_AlarmWindows::failedHangUpSaysWhyAndOffersItAgain_data() {
    QTest::addColumn<bool>("byCountdown");
    QTest::newRow("the countdown runs out") << true;
    QTest::newRow("Disconnect Now") << false;
}

// A hang-up that fails leaves the window as it was before it, with the
// countdown replaced by the reason; it is not tried again until the person
// asks, and "Disconnect Now" then works as usual.
void tst_AlarmWindows::failedHangUpSaysWhyAndOffersItAgain() {
    QFETCH(bool, byCountdown);
    m_refusal = QStringLiteral("Linktally could not hang up \"myisp\": NetworkManager did not "
                               "deactivate it.");
    open(byCountdown ? 0 : 25);
    QSignalSpy failed(m_window.get(), &DisconnectAlarmWindow::hangUpFailed);
    if (byCountdown)
        tickCountdown();
    else
        QTest::mouseClick(now(), Qt::LeftButton);

    QCOMPARE(m_hangUps, 1);
    QVERIFY(m_window->isVisible());
    QCOMPARE(stay()->text(), QStringLiteral("Don't Disconnect"));
    QVERIFY(now()->isEnabled());
    QVERIFY(never()->isEnabled());
    auto* why = child<QLabel>(m_window.get(), "lblHangUpFailed");
    QVERIFY(why->isVisible());
    QCOMPARE(why->text(), m_refusal);
    // The reason label takes the place of the seconds label.
    QVERIFY(!seconds()->isVisible());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), m_refusal);

    // Even 30 s past the end, a tick does not try the hang-up again after it has failed.
    m_clock.advance(30);
    tickCountdown();
    QCOMPARE(m_hangUps, 1);

    // An empty refusal now counts as success, so the second press hangs up, closes the window and
    // raises no further hangUpFailed.
    m_refusal.clear();
    QTest::mouseClick(now(), Qt::LeftButton);
    QCOMPARE(m_hangUps, 2);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(failed.size(), 1);
}

void tst_AlarmWindows::dontDisconnectKeepsTheLine_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Don't Disconnect") << false << false;
    QTest::newRow("ticked, Don't Disconnect") << true << false;
    QTest::newRow("ticked, Escape") << true << true;
}

// Escape closes the window as "Don't Disconnect" does; in both cases dontEverDisconnect just
// reports the state of the box.
void tst_AlarmWindows::dontDisconnectKeepsTheLine() {
    QFETCH(bool, ticked);
    QFETCH(bool, closeBox);
    open(25);
    never()->setChecked(ticked);
    if (closeBox)
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
    else
        QTest::mouseClick(stay(), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->dontEverDisconnect(), ticked);
    QVERIFY(!child<QTimer>(m_window.get(), "Timer1")
                 ->isActive()); // the countdown ended with the window
    QCOMPARE(m_hangUps, 0);
}

void tst_AlarmWindows::promptsOverAnUnseenWindowOpenMidScreen_data() {
    QTest::addColumn<QString>("prompt");
    for (const char* prompt : {"alarm", "countdown", "rate-change question", "comment box"})
        QTest::newRow(prompt) << QString::fromLatin1(prompt);
}

// The main window hidden from the start (HideOnStart, or in the tray): what
// the meter asks opens in the middle of the screen, not by its corner.
void tst_AlarmWindows::promptsOverAnUnseenWindowOpenMidScreen() {
    QFETCH(QString, prompt);
    // Turned back on as soon as the prompt returns, before any check can end the test early, so
    // later tests still run in test mode.
    Dialogs::setTestMode(false);
    // The parent is never shown, just like a main window hidden at start or kept in the tray.
    QWidget mainWindow;
    mainWindow.resize(600, 500);
    WindowPrompts prompts(&mainWindow, m_clock);
    QRect opened;
    // Records where the prompt opened once it is on screen, then closes it with Rejected so the
    // call below returns.
    whenModalOpens([&opened](QWidget* modal) {
        QTest::qWaitForWindowExposed(modal);
        opened = modal->geometry();
        static_cast<QDialog*>(modal)->done(QDialog::Rejected);
    });
    if (prompt == QLatin1String("alarm"))
        prompts.showAlarm(QStringLiteral("You have spent more than £05.00"));
    else if (prompt == QLatin1String("countdown"))
        prompts.showAlarmDisconnect(QStringLiteral("You have spent more than £05.00"), 30,
                                    [] { return QString(); });
    else if (prompt == QLatin1String("rate-change question"))
        prompts.askYesNo(QStringLiteral("Change the charge rate to Evening?"),
                         QStringLiteral("Linktally"));
    else
        prompts.inputBox(QStringLiteral("Comment:"), QStringLiteral("Linktally"), QString());
    Dialogs::setTestMode(true);
    QVERIFY(opened.isValid());
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within 40 pixels, by Manhattan distance, of the centre of the screen's free area; the
    // failure message gives the actual position and size.
    QVERIFY2((opened.center() - middle).manhattanLength() < 40,
             qPrintable(QStringLiteral("opened at %1,%2 %3x%4")
                            .arg(opened.x())
                            .arg(opened.y())
                            .arg(opened.width())
                            .arg(opened.height())));
}

QTEST_MAIN(tst_AlarmWindows)
#include "tst_alarmwindows.moc"
