// SPDX-License-Identifier: GPL-3.0-or-later
// Alarm notices against python3-dbusmock's notification server on a private
// session bus: what the server is sent, the "Disconnect now" action, and a
// server that is missing or hangs.
#include "DesktopNotifications.h"
#include "NotificationServer.h"

#include <QTest>

// The NotificationServer member runs the mock server. Its bus is started once for the whole test
// case, while each test starts its own server.
class tst_DesktopNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void serverIsSentTheNotice_data();
    void serverIsSentTheNotice();
    void actionDisconnectsUntilTheNoticeIsWithdrawn();
    void actionBeforeTheServersAnswerIsKept();
    void noticeNobodyTakesIsUndelivered_data();
    void noticeNobodyTakesIsUndelivered();

private:
    NotificationServer m_server;
};

using Urgency = AlarmNotifier::Urgency;

void tst_DesktopNotifications::initTestCase() {
    // The test case is skipped rather than failed when something the mock server needs is absent.
    if (const QString missing = NotificationServer::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_server.startBus());
}

void tst_DesktopNotifications::cleanup() {
    // Stopping the server after each test lets the next test start one with its own capabilities,
    // or none at all.
    m_server.stopServer();
}

void tst_DesktopNotifications::serverIsSentTheNotice_data() {
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<Urgency>("urgency");
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<QString>("actions"); // as the server records them

    const QString disconnect = QStringLiteral("[\"disconnect\", \"Disconnect now\"]");
    // The disconnect action is offered only for a countdown, and only to a server that lists
    // "actions" among its capabilities.
    QTest::newRow("plain alarm") << "body actions" << Urgency::Normal << false << "[]";
    QTest::newRow("countdown, server with actions")
        << "body actions" << Urgency::Critical << true << disconnect;
    QTest::newRow("countdown, server without actions")
        << "body" << Urgency::Critical << true << "[]";
}

void tst_DesktopNotifications::serverIsSentTheNotice() {
    QFETCH(QString, capabilities);
    QFETCH(Urgency, urgency);
    QFETCH(bool, countdown);
    QFETCH(QString, actions);
    QVERIFY(m_server.startServer(capabilities));

    DesktopNotifications notifications;
    bool undelivered = false;
    // Countdown rows pass a callable disconnect, while plain alarms pass an empty std::function.
    const std::function<void()> disconnect = countdown ? [] {} : std::function<void()>();
    notifications.show(
        {QStringLiteral("Linktally"), QStringLiteral("You have spent £1.00"), urgency, disconnect},
        [&] { undelivered = true; });
    // Notify arrives asynchronously, so the count is polled until it reaches one.
    QTRY_COMPARE(m_server.callsOf(QStringLiteral("Notify")).size(), 1);
    // The record follows Notify's argument order: app name, replaced id 0, icon, summary, body,
    // actions, hints carrying the desktop entry and the urgency as an integer, and timeout -1.
    QCOMPARE(m_server.callsOf(QStringLiteral("Notify")).first(),
             QStringLiteral("Notify \"Linktally\" 0 \"io.github.linktally.Linktally\" "
                            "\"Linktally\" \"You have spent £1.00\" %1 "
                            "{\"desktop-entry\": \"io.github.linktally.Linktally\", "
                            "\"urgency\": %2} -1")
                 .arg(actions)
                 .arg(int(urgency)));
    // A running server took the notice, so the undelivered callback must not have run.
    QVERIFY(!undelivered);
}

void tst_DesktopNotifications::actionDisconnectsUntilTheNoticeIsWithdrawn() {
    QVERIFY(m_server.startServer(QStringLiteral("body actions")));
    DesktopNotifications notifications;
    int disconnects = 0;
    const AlarmNotifier::Ticket ticket =
        notifications.show({QStringLiteral("Linktally"), QStringLiteral("Countdown"),
                            Urgency::Critical, [&] { ++disconnects; }},
                           [] { QFAIL("delivered to a running server"); });
    QTRY_COMPARE(m_server.callsOf(QStringLiteral("Notify")).size(), 1);
    const uint id = 1; // the server's first

    // A click on the notice (the default action) and a disconnect for another id must both be
    // ignored; only id 1 with "disconnect" counts.
    QVERIFY(m_server.invokeAction(id, QStringLiteral("default")));        // a click on the notice
    QVERIFY(m_server.invokeAction(id + 1, QStringLiteral("disconnect"))); // another's
    QVERIFY(m_server.invokeAction(id, QStringLiteral("disconnect")));
    QTRY_COMPARE(disconnects, 1);

    // Withdrawing the notice closes it by the id the server gave it.
    notifications.withdraw(ticket);
    QTRY_COMPARE(m_server.callsOf(QStringLiteral("CloseNotification")),
                 QStringList{QStringLiteral("CloseNotification 1")});
    // After the withdrawal the same action no longer reaches the callback. The wait gives the
    // signal time to arrive before disconnects is checked.
    QVERIFY(m_server.invokeAction(id, QStringLiteral("disconnect")));
    QTest::qWait(200);
    QCOMPARE(disconnects, 1);
}

// The server's signal can overtake its answer to Notify: the action still
// counts once the answer names the notice.
void tst_DesktopNotifications::actionBeforeTheServersAnswerIsKept() {
    QVERIFY(m_server.startServer(QStringLiteral("body actions")));
    DesktopNotifications notifications;
    // Both signals are sent before any notice exists, and the later Notify answer will name id 1.
    QVERIFY(m_server.invokeAction(1, QStringLiteral("disconnect")));
    QVERIFY(m_server.invokeAction(7, QStringLiteral("disconnect"))); // never ours
    QTest::qWait(100);
    int disconnects = 0;
    notifications.show({QStringLiteral("Linktally"), QStringLiteral("Countdown"), Urgency::Critical,
                        [&] { ++disconnects; }},
                       [] {});
    // The early action for id 1 is applied once the answer names the notice, while id 7 never
    // matches any notice.
    QTRY_COMPARE(disconnects, 1);
    // Waiting again shows that the kept action is not applied a second time.
    QTest::qWait(100);
    QCOMPARE(disconnects, 1);
}

void tst_DesktopNotifications::noticeNobodyTakesIsUndelivered_data() {
    QTest::addColumn<QString>("server");
    QTest::newRow("no server on the bus") << "none";
    QTest::newRow("server that hangs") << "frozen";
    QTest::newRow("no bus") << "no bus";
}

void tst_DesktopNotifications::noticeNobodyTakesIsUndelivered() {
    QFETCH(QString, server);
    if (server == QLatin1String("frozen")) {
        QVERIFY(m_server.startServer(QStringLiteral("body actions")));
        // The frozen server stays on the bus but never answers Notify.
        m_server.freeze();
    }
    // A connection under a name that was never connected, so no bus can be reached through it.
    const QDBusConnection bus = server == QLatin1String("no bus")
                                    ? QDBusConnection(QStringLiteral("never connected"))
                                    : QDBusConnection::sessionBus();
    DesktopNotifications notifications(bus);
    int undelivered = 0;
    notifications.show(
        {QStringLiteral("Linktally"), QStringLiteral("Countdown"), Urgency::Critical, [] {}},
        [&] { ++undelivered; });
    // The longer timeout leaves room for the call to a hanging server to time out before
    // undelivered runs.
    QTRY_COMPARE_WITH_TIMEOUT(undelivered, 1, 10000);
}

QTEST_GUILESS_MAIN(tst_DesktopNotifications)
#include "tst_desktopnotifications.moc"
