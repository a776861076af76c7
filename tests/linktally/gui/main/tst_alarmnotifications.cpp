// SPDX-License-Identifier: GPL-3.0-or-later
// The alarms as desktop notifications, against python3-dbusmock's
// notification server on a private session bus: the running window's
// countdown (whose "Disconnect now" hangs the scripted line up), a plain
// alarm with and without a tray, and the tray balloon when no server answers.
#include "GuiTestSupport.h"
#include "Meter.h"
#include "NotificationServer.h"
#include "TrayIcon.h"
#include "WindowPrompts.h"

#include <QPushButton>
#include <QSignalSpy>

// The tests talk to a real notification server on a session bus, so they depend on external tools
// being installed and are skipped as a whole when any of them is missing.
class tst_AlarmNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void countdownActionHangsUpAsTheButtonDoes_data();
    void countdownActionHangsUpAsTheButtonDoes();
    void plainAlarmWithoutATray();
    void noServerFallsBackToTheTrayBalloon();

private:
    // The window's alarm on session money, with the disconnect countdown.
    void connectedPastTheMoneyLimit(int countdownSeconds);

    // The bus is started once for the whole test case, but the server is started by each test that
    // needs one and stopped after each test; noServerFallsBackToTheTrayBalloon leaves it
    // unstarted.
    NotificationServer m_server;
    // A new fixture for each test gives a fresh data folder, clock, line and window.
    std::unique_ptr<MainWindowFixture> m_f;
};

void tst_AlarmNotifications::initTestCase() {
    // NotificationServer::missing returns the reason text when something is missing, and an empty
    // string when everything is present.
    if (const QString missing = NotificationServer::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_server.startBus());
}

void tst_AlarmNotifications::init() {
    m_f = std::make_unique<MainWindowFixture>();
}

void tst_AlarmNotifications::cleanup() {
    // The window goes first, so it can close its notice while the server is still there to record
    // the call.
    m_f.reset();
    m_server.stopServer();
}

// A money alarm at 0 on this session's total: one tick after connecting starts the meter timing,
// and the clock then moves 60 s on, so the next Timer1 tick finds the session past the limit and
// opens the alarm with its countdown.
void tst_AlarmNotifications::connectedPastTheMoneyLimit(int countdownSeconds) {
    m_f->load();
    ProfileSettings& profile = m_f->state.profile;
    profile.alarm = AlarmKind::Money;
    profile.alarmMoney = 0;
    profile.total = AlarmTotal::ThisSession;
    profile.autoDisconnect = true;
    profile.autoDisconnectTime = countdownSeconds;
    m_f->line.connected();
    tick(m_f->window.get(), "Timer1");
    QVERIFY(m_f->window->meter()->state().timing);
    m_f->clock.advance(60);
}

void tst_AlarmNotifications::countdownActionHangsUpAsTheButtonDoes_data() {
    QTest::addColumn<bool>("dontDisconnectTicked");
    QTest::newRow("countdown running") << false;
    // The window's button is disabled then, and so is the action.
    QTest::newRow("don't disconnect ticked") << true;
}

void tst_AlarmNotifications::countdownActionHangsUpAsTheButtonDoes() {
    QFETCH(bool, dontDisconnectTicked);
    QVERIFY(m_server.startServer(QStringLiteral("body actions")));
    connectedPastTheMoneyLimit(600);
    QSignalSpy balloons(m_f->window->trayIcon(), &TrayIcon::notified);
    bool notifiedWhileOpen = false;
    bool closedByTheAction = false;
    // Must be set up before the tick, because the alarm window runs its own exec() inside that
    // tick; the action runs from inside that loop.
    whenModalOpens([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmAlarmDisconnect"));
        if (dontDisconnectTicked)
            QTest::mouseClick(child<QWidget>(modal, "chkDontDisconnect"), Qt::LeftButton);
        notifiedWhileOpen = QTest::qWaitFor(
            [&] { return m_server.callsOf(QStringLiteral("Notify")).size() == 1; }, 10000);
        // Invokes the "disconnect" action on notification 1 as the server numbers it, just as a
        // click in the desktop's notice would.
        QVERIFY(m_server.invokeAction(1, QStringLiteral("disconnect")));
        closedByTheAction = QTest::qWaitFor([&] { return !modal->isVisible(); }, 3000);
        // With the box ticked the action does nothing, so the test closes the window itself to let
        // exec() and the tick return.
        if (!closedByTheAction)
            QTest::mouseClick(child<QPushButton>(modal, "cmdStayConnected"), Qt::LeftButton);
    });
    // This call returns only when the alarm window has been closed.
    tick(m_f->window.get(), "Timer1");
    QVERIFY(notifiedWhileOpen);
    const QString notify = m_server.callsOf(QStringLiteral("Notify")).value(0);
    // The countdown notice carries the "Disconnect now" action and urgency 2, unlike the plain
    // alarm's empty action list and urgency 1.
    QVERIFY2(
        notify.contains(QStringLiteral("\"You have spent more than £00.00\" "
                                       "[\"disconnect\", \"Disconnect now\"] "
                                       "{\"desktop-entry\": \"io.github.linktally.Linktally\", "
                                       "\"urgency\": 2}")),
        qPrintable(notify));
    QCOMPARE(closedByTheAction, !dontDisconnectTicked);
    // The scripted line records each hang-up; "1" is the single one expected when the action
    // worked.
    QCOMPARE(m_f->line.hungUp, dontDisconnectTicked ? QStringList{} : QStringList{"1"});
    // A server that answered means no tray balloon as well.
    QVERIFY(balloons.isEmpty());
    // The window has gone: so has its notice.
    QTRY_COMPARE(m_server.callsOf(QStringLiteral("CloseNotification")).size(), 1);
}

// Without a tray icon (as on a desktop without a tray) the alarm still
// reaches the desktop.
void tst_AlarmNotifications::plainAlarmWithoutATray() {
    QVERIFY(m_server.startServer(QStringLiteral("body actions")));
    // A null parent window gives prompts with no main window and so no tray icon.
    WindowPrompts prompts(nullptr, m_f->clock);
    bool notifiedWhileOpen = false;
    whenModalOpens([&](QWidget* modal) {
        notifiedWhileOpen = QTest::qWaitFor(
            [&] { return m_server.callsOf(QStringLiteral("Notify")).size() == 1; }, 10000);
        QTest::mouseClick(child<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    // Blocks until the modal alarm is closed by the action above.
    prompts.showAlarm(QStringLiteral("You have been connected for more than 01:00:00"));
    QVERIFY(notifiedWhileOpen);
    QVERIFY2(m_server.callsOf(QStringLiteral("Notify"))
                 .value(0)
                 .endsWith(QStringLiteral(
                     "\"You have been connected for more than 01:00:00\" [] "
                     "{\"desktop-entry\": \"io.github.linktally.Linktally\", \"urgency\": 1} -1")),
             qPrintable(m_server.calls().join(u'\n')));
}

void tst_AlarmNotifications::noServerFallsBackToTheTrayBalloon() {
    connectedPastTheMoneyLimit(0);
    QSignalSpy balloons(m_f->window->trayIcon(), &TrayIcon::notified);
    whenModalOpens([&](QWidget* modal) {
        // With no server started the alarm has to fall back to the tray balloon.
        QVERIFY(QTest::qWaitFor([&] { return !balloons.isEmpty(); }, 10000));
        auto* stay = child<QPushButton>(modal, "cmdStayConnected");
        // With a countdown of 0 the window hangs up on its first tick, and its stay button then
        // reads "OK".
        QVERIFY(QTest::qWaitFor([&] { return stay->text() == QLatin1String("OK"); }, 5000));
        QTest::mouseClick(stay, Qt::LeftButton);
    });
    tick(m_f->window.get(), "Timer1");
    QCOMPARE(balloons.size(), 1);
    QCOMPARE(balloons.first().first().toString(),
             QStringLiteral("You have spent more than £00.00"));
    // The hang-up happens even though the notice went to the tray instead.
    QCOMPARE(m_f->line.hungUp, QStringList{"1"});
}

QTEST_MAIN(tst_AlarmNotifications)
#include "tst_alarmnotifications.moc"
