// SPDX-License-Identifier: GPL-3.0-or-later
// The NetworkManager line source against python3-dbusmock's NetworkManager on
// a private bus: a mobile broadband connection activating, activated and
// deactivated by the hang-up; what is and isn't a dial-up connection; the
// choice of source, and `auto` following NetworkManager as it comes after
// the program and goes again; a bus that stops answering, for good or for
// one look; and a hang-up that NetworkManager refuses.
#include "AutoLineSource.h"
#include "CombinedLineSource.h"
#include "DetectConnection.h"
#include "FakeLineTree.h"
#include "LineSourceFactory.h"
#include "NetworkManagerLineSource.h"
#include "PppLineSource.h"
#include "PrivateSessionBus.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");

constexpr uint kActivating = 1;
constexpr uint kActivated = 2;
constexpr uint kDeactivating = 3;

using ConnectionSettings = QMap<QString, QVariantMap>;

template <typename T> bool isA(const std::unique_ptr<LineSource>& source) {
    return dynamic_cast<T*>(source.get()) != nullptr;
}

// At a new look: one connection, established, that the meter times.
bool oneTimedConnection(DetectConnection& detect) {
    detect.beginTick();
    return detect.isConnected() && detect.hasOneConnection() &&
           detect.shouldTime(DetectionMode::OnceConnected);
}

} // namespace

class TestNetworkManagerLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void autoChoosesNetworkManagerOnlyWhenItIsThere();
    void autoFollowsNetworkManagerThatComesLateAndGoes();
    void connectionStaysOneWhileNetworkManagerGoes();
    void pppdLeftBehindStaysWhenNetworkManagerReturns();
    void gsmActivatingActivatedHungUp();
    void onlyDialUpConnectionsThatAreComingOrUp();
    void handStartedPppdListedBesideNetworkManagersOwn();
    void stalledServiceReadsAsNotConnectedPromptly();
    void stallForOneLookKeepsTheConnection_data();
    void stallForOneLookKeepsTheConnection();
    void refusedHangUpSaysWhy();
    void noBusReadsAsNotConnected();

private:
    void startNetworkManager();
    void stopNetworkManager();
    QString startWithMyIsp(uint state);
    QVariant mockCall(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments);
    QString addModem();
    QString addActiveConnection(const QString& device, const QString& type, const QString& id,
                                uint state);
    void setState(const QString& activePath, uint state);

    PrivateBus m_privateBus{PrivateBus::Stands::ForTheSystemBus};
    QDBusConnection m_bus{QString()};
    QProcess m_networkManager;
    int m_objects = 0;
};

void TestNetworkManagerLine::initTestCase() {
    if (const QString missing = PrivateBus::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        QSKIP("python3-dbusmock is not installed for /usr/bin/python3");
    qDBusRegisterMetaType<ConnectionSettings>();

    // Before the first use of the system bus.
    QVERIFY(m_privateBus.start());
    m_bus = m_privateBus.connection();
}

void TestNetworkManagerLine::cleanup() {
    if (m_networkManager.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_networkManager.processId()), SIGCONT);
    stopNetworkManager();
}

void TestNetworkManagerLine::stopNetworkManager() {
    m_networkManager.terminate();
    m_networkManager.waitForFinished();
    QTRY_VERIFY(!NetworkManagerLineSource::isRunningOn(m_bus));
}

// NetworkManager (the mock) on the private bus, which it takes for the
// system bus.
void TestNetworkManagerLine::startNetworkManager() {
    m_networkManager.setProcessEnvironment(m_privateBus.environment());
    m_networkManager.setStandardOutputFile(QProcess::nullDevice());
    m_networkManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_networkManager.start(kPython,
                           {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                            QStringLiteral("--template"), QStringLiteral("networkmanager")});
    QVERIFY(m_networkManager.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(NetworkManagerLineSource::isRunningOn(m_bus), 10000);
}

// NetworkManager with a modem and a mobile broadband connection "My ISP" in
// the state given; the active connection's path, empty when it failed.
QString TestNetworkManagerLine::startWithMyIsp(uint state) {
    startNetworkManager();
    const QString modem = addModem();
    return modem.isEmpty()
               ? modem
               : addActiveConnection(modem, QStringLiteral("gsm"), QStringLiteral("My ISP"), state);
}

// The reply's first value; invalid (with a warning) when the call failed.
QVariant TestNetworkManagerLine::mockCall(const QString& path, const QString& interface,
                                          const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qWarning() << method << reply.errorName() << reply.errorMessage();
        return QVariant();
    }
    return reply.arguments().value(0, QStringLiteral("(no value)"));
}

// A device of type modem (8); the mock has no modem of its own.
QString TestNetworkManagerLine::addModem() {
    const QString device =
        mockCall(kManagerPath, kMockInterface, QStringLiteral("AddEthernetDevice"),
                 {QStringLiteral("mock_Modem%1").arg(++m_objects), QStringLiteral("ttyUSB0"), 30})
            .toString();
    if (device.isEmpty())
        return device;
    const QVariant set =
        mockCall(kManagerPath, kMockInterface, QStringLiteral("SetProperty"),
                 {device, QStringLiteral("org.freedesktop.NetworkManager.Device"),
                  QStringLiteral("DeviceType"), QVariant::fromValue(QDBusVariant(8u))});
    return set.isValid() ? device : QString();
}

// A stored connection of the type given and an active connection for it.
QString TestNetworkManagerLine::addActiveConnection(const QString& device, const QString& type,
                                                    const QString& id, uint state) {
    const ConnectionSettings settings{
        {QStringLiteral("connection"),
         QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("type"), type}}}};
    const QVariant stored =
        mockCall(kManagerPath + QStringLiteral("/Settings"),
                 QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                 QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    if (!stored.isValid())
        return QString();
    return mockCall(kManagerPath, kMockInterface, QStringLiteral("AddActiveConnection"),
                    {QStringList{device}, qvariant_cast<QDBusObjectPath>(stored).path(),
                     QStringLiteral("/"), QString::number(++m_objects), state})
        .toString();
}

void TestNetworkManagerLine::setState(const QString& activePath, uint state) {
    QVERIFY(mockCall(kManagerPath, kMockInterface, QStringLiteral("SetProperty"),
                     {activePath, kActiveInterface, QStringLiteral("State"),
                      QVariant::fromValue(QDBusVariant(state))})
                .isValid());
}

// `auto` is no choice made once at start: it follows NetworkManager on the
// bus (below); the other words choose one way of reading the line for good.
void TestNetworkManagerLine::autoChoosesNetworkManagerOnlyWhenItIsThere() {
    const LineSnapshot withoutIt = NetworkManagerLineSource(m_bus).snapshot();
    QVERIFY2(withoutIt.listReadable && !withoutIt.readFailed,
             "no NetworkManager on the bus is no failure to read: it has no connections");
    QVERIFY(isA<AutoLineSource>(createLineSource(QStringLiteral("auto"), m_bus)));
    QVERIFY(isA<AutoLineSource>(createLineSource(QString(), m_bus)));
    QVERIFY(isA<PppLineSource>(createLineSource(QStringLiteral("ppp"), m_bus)));
    const std::unique_ptr<LineSource> networkManager =
        createLineSource(QStringLiteral("networkmanager"), m_bus);
    QVERIFY(isA<CombinedLineSource>(networkManager) && !isA<AutoLineSource>(networkManager));

    startNetworkManager();
    QVERIFY(isA<AutoLineSource>(createLineSource(QStringLiteral("auto"), m_bus)));
    QVERIFY(isA<AutoLineSource>(createLineSource(QStringLiteral("something else"), m_bus)));
    QVERIFY(isA<PppLineSource>(createLineSource(QStringLiteral("ppp"), m_bus)));

    qunsetenv("LINKTALLY_LINE");
    QVERIFY2(isA<AutoLineSource>(createLineSource()), "auto by default, on the system bus");
    qputenv("LINKTALLY_LINE", "ppp");
    QVERIFY(isA<PppLineSource>(createLineSource()));
    qunsetenv("LINKTALLY_LINE");
}

// NetworkManager comes onto the bus after the line source was made (an
// autostart ahead of it) and goes again (a restart): its connections are
// listed while it is there, its own pppd never twice, and a pppd started by
// hand all along.
void TestNetworkManagerLine::autoFollowsNetworkManagerThatComesLateAndGoes() {
    FakeLineTree tree;
    tree.addProcess(QStringLiteral("600 pppd pppd call other"));
    tree.setInterface(QStringLiteral("ppp0 0x1091 unknown 1"));
    AutoLineSource line(m_bus, tree.root());
    LineSnapshot s = line.snapshot();
    QCOMPARE(listed(s), QStringList{QStringLiteral("600 other")});
    QVERIFY(s.connected);

    const QString active = startWithMyIsp(kActivating);
    QVERIFY(!active.isEmpty());
    tree.addProcess(QStringLiteral(
        "512 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/1"));
    s = line.snapshot();
    QCOMPARE(listed(s),
             (QStringList{active + QStringLiteral(" My ISP"), QStringLiteral("600 other")}));
    QVERIFY(s.connected);

    setState(active, kActivated);
    QVERIFY(line.snapshot().connected);
    const QString why = hangUp(line);
    QVERIFY2(!why.contains(QStringLiteral("My ISP")), qPrintable(why));
    QCOMPARE(listed(line.snapshot()), QStringList{QStringLiteral("600 other")});

    stopNetworkManager();
    s = line.snapshot();
    QCOMPARE(listed(s), (QStringList{QStringLiteral("512 pppd 512"), QStringLiteral("600 other")}));
    QVERIFY(s.connected && s.listReadable && !s.readFailed);
    QVERIFY2(hangUp(line).contains(QStringLiteral("there is no process to stop")),
             "a hang-up goes to the pppd source once NetworkManager has gone");
}

// NetworkManager stops while its connection is up and its pppd runs on: at
// every look, before, while and after it goes, the line holds that one
// connection, established, so the meter neither ends it nor starts another.
void TestNetworkManagerLine::connectionStaysOneWhileNetworkManagerGoes() {
    FakeLineTree tree;
    AutoLineSource line(m_bus, tree.root());
    DetectConnection detect(line);
    detect.beginTick();
    QVERIFY(!detect.isConnected());

    QVERIFY(!startWithMyIsp(kActivated).isEmpty());
    tree.addProcess(QStringLiteral(
        "512 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/1"));
    tree.setInterface(QStringLiteral("ppp0 0x1091 unknown 1"));
    QVERIFY(oneTimedConnection(detect));
    QCOMPARE(detect.connectionName(), QStringLiteral("My ISP"));

    m_networkManager.terminate();
    int looksWithout = 0;
    while (m_networkManager.state() != QProcess::NotRunning ||
           NetworkManagerLineSource::isRunningOn(m_bus)) {
        looksWithout += oneTimedConnection(detect) ? 0 : 1;
        m_networkManager.waitForFinished(5);
    }
    QCOMPARE(looksWithout, 0);
    QVERIFY(oneTimedConnection(detect));
    QCOMPARE(detect.connectionName(), QStringLiteral("pppd 512"));
}

// NetworkManager went away and left its pppd running (a crash); it comes
// back knowing nothing of it. The pppd stays one connection until it ends,
// and a pppd the new NetworkManager starts is its own.
void TestNetworkManagerLine::pppdLeftBehindStaysWhenNetworkManagerReturns() {
    FakeLineTree tree;
    tree.addProcess(QStringLiteral(
        "512 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/1"));
    tree.setInterface(QStringLiteral("ppp0 0x1091 unknown 1"));
    AutoLineSource line(m_bus, tree.root());
    DetectConnection detect(line);
    QVERIFY(oneTimedConnection(detect));

    startNetworkManager();
    QVERIFY(oneTimedConnection(detect));
    QCOMPARE(detect.connectionName(), QStringLiteral("pppd 512"));
    tree.addProcess(QStringLiteral(
        "700 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/2"));
    QCOMPARE(listed(line.snapshot()), QStringList{QStringLiteral("512 pppd 512")});

    tree.removeProcess(QStringLiteral("512"));
    QCOMPARE(listed(line.snapshot()), QStringList());
}

void TestNetworkManagerLine::gsmActivatingActivatedHungUp() {
    const QString active = startWithMyIsp(kActivating);
    QVERIFY(!active.isEmpty());
    NetworkManagerLineSource source(m_bus);
    DetectConnection detect(source);

    detect.beginTick();
    QCOMPARE(listed(source.snapshot()), QStringList{active + QStringLiteral(" My ISP")});
    QVERIFY(detect.isDialling());
    QVERIFY(!detect.isConnected());
    QVERIFY(detect.shouldTime(DetectionMode::FromDialling));
    QVERIFY(!detect.shouldTime(DetectionMode::OnceConnected));
    QCOMPARE(detect.connectionName(), QStringLiteral("My ISP"));

    setState(active, kActivated);
    detect.beginTick();
    QVERIFY(detect.isConnected());
    QVERIFY(detect.hasOneConnection());
    QVERIFY(!detect.isDialling());
    QVERIFY(detect.shouldTime(DetectionMode::OnceConnected));
    QCOMPARE(detect.connectionName(), QStringLiteral("My ISP"));

    QCOMPARE(hangUp(source), QString());
    detect.beginTick();
    QVERIFY(!detect.isConnected());
    QVERIFY(!detect.hasOneConnection());
    QCOMPARE(detect.connectionName(), QString());
}

void TestNetworkManagerLine::onlyDialUpConnectionsThatAreComingOrUp() {
    startNetworkManager();
    const QString modem = addModem();
    QVERIFY(!modem.isEmpty());
    for (const auto& [type, state] : {std::pair{"802-3-ethernet", kActivated},
                                      {"802-11-wireless", kActivated},
                                      {"vpn", kActivated},
                                      {"gsm", kDeactivating},
                                      {"cdma", 4u}})
        QVERIFY(!addActiveConnection(modem, QString::fromLatin1(type), QStringLiteral("no"), state)
                     .isEmpty());
    const QString pppoe =
        addActiveConnection(modem, QStringLiteral("pppoe"), QStringLiteral("DSL"), kActivating);
    const QString bluetooth = addActiveConnection(modem, QStringLiteral("bluetooth"),
                                                  QStringLiteral("Phone"), kActivating);
    NetworkManagerLineSource source(m_bus);

    LineSnapshot s = source.snapshot();
    QVERIFY(s.listReadable);
    QCOMPARE(listed(s),
             (QStringList{pppoe + QStringLiteral(" DSL"), bluetooth + QStringLiteral(" Phone")}));
    QVERIFY2(!s.connected,
             "activated connections that aren't dial-up don't make the line connected");

    setState(bluetooth, kActivated);
    QVERIFY(source.snapshot().connected);
}

// NetworkManager's own pppd is its connection, listed once; a pppd started by
// hand beside it is a connection of its own.
void TestNetworkManagerLine::handStartedPppdListedBesideNetworkManagersOwn() {
    startNetworkManager();
    const QString modem = addModem();
    QVERIFY(!modem.isEmpty());
    const QString active =
        addActiveConnection(modem, QStringLiteral("gsm"), QStringLiteral("My ISP"), kActivating);
    FakeLineTree tree;
    tree.addProcess(QStringLiteral(
        "512 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/1"));
    tree.setInterface(QStringLiteral("ppp0 0x1091 unknown 1"));
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.push_back(std::make_unique<NetworkManagerLineSource>(m_bus));
    parts.push_back(std::make_unique<PppLineSource>(tree.root(),
                                                    PppLineSource::PppdChoice::NotNetworkManagers));
    CombinedLineSource line(std::move(parts));

    LineSnapshot s = line.snapshot();
    QCOMPARE(listed(s), QStringList{active + QStringLiteral(" My ISP")});
    QVERIFY2(!s.connected, "NetworkManager says it is still activating");

    tree.addProcess(QStringLiteral("600 pppd pppd call other"));
    s = line.snapshot();
    QCOMPARE(listed(s),
             (QStringList{active + QStringLiteral(" My ISP"), QStringLiteral("600 other")}));
    QVERIFY(s.connected);

    hangUp(line);
    QCOMPARE(listed(line.snapshot()), QStringList{QStringLiteral("600 other")});
}

// A stalled NetworkManager costs a look nothing while nothing has changed
// (the list kept from its signals answers, no call is made), and a look
// that has to read the list no more than the source's own timeout.
void TestNetworkManagerLine::stalledServiceReadsAsNotConnectedPromptly() {
    QVERIFY(!startWithMyIsp(kActivated).isEmpty());
    NetworkManagerLineSource kept(m_bus, 250);
    QVERIFY(kept.snapshot().connected);

    ::kill(pid_t(m_networkManager.processId()), SIGSTOP);
    const LineSnapshot unchanged = kept.snapshot();
    QVERIFY2(unchanged.connected && unchanged.listReadable && !unchanged.readFailed,
             "a look with nothing changed went to the bus");
    QElapsedTimer elapsed;
    elapsed.start();
    NetworkManagerLineSource source(m_bus, 250); // has read nothing yet
    const LineSnapshot s = source.snapshot();
    const QString why = hangUp(source);
    QVERIFY(!s.listReadable);
    QVERIFY(s.readFailed);
    QVERIFY(!s.connected);
    QVERIFY2(elapsed.elapsed() < 5000,
             "a stalled NetworkManager held the tick up for the bus's own timeout");
    QVERIFY2(why.startsWith(QStringLiteral(
                 "Linktally could not hang up: the dial-up connections could not be read")),
             qPrintable(why));
}

void TestNetworkManagerLine::stallForOneLookKeepsTheConnection_data() {
    QTest::addColumn<bool>("besidePppds");
    QTest::newRow("NetworkManager alone") << false;
    QTest::newRow("beside the pppds, as auto reads the line") << true;
}

// NetworkManager answers one look at the line too late: the connection is
// not taken for ended.
void TestNetworkManagerLine::stallForOneLookKeepsTheConnection() {
    QFETCH(bool, besidePppds);
    QVERIFY(!startWithMyIsp(kActivated).isEmpty());
    FakeLineTree noPppds;
    std::vector<std::unique_ptr<LineSource>> parts;
    parts.push_back(std::make_unique<NetworkManagerLineSource>(m_bus, 250));
    if (besidePppds)
        parts.push_back(std::make_unique<PppLineSource>(
            noPppds.root(), PppLineSource::PppdChoice::NotNetworkManagers));
    CombinedLineSource source(std::move(parts));
    DetectConnection detect(source);
    const auto upAsMyIsp = [&] {
        detect.beginTick();
        return detect.isConnected() && detect.hasOneConnection() &&
               detect.connectionName() == QLatin1StringView("My ISP");
    };
    QVERIFY(upAsMyIsp());

    ::kill(pid_t(m_networkManager.processId()), SIGSTOP);
    const bool upWhileStalled = upAsMyIsp();
    ::kill(pid_t(m_networkManager.processId()), SIGCONT);
    QVERIFY(upWhileStalled);
    QTRY_VERIFY(!source.snapshot().readFailed);
    QVERIFY(upAsMyIsp());
}

// NetworkManager's own permission check says no: its D-Bus error is passed
// on, and the connection stays.
void TestNetworkManagerLine::refusedHangUpSaysWhy() {
    const QString active = startWithMyIsp(kActivated);
    QVERIFY(!active.isEmpty());
    QVERIFY(mockCall(kManagerPath, kMockInterface, QStringLiteral("AddMethod"),
                     {QStringLiteral("org.freedesktop.NetworkManager"),
                      QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString(),
                      QStringLiteral(
                          "raise dbus.exceptions.DBusException('Not authorized to deactivate "
                          "connections', name='org.freedesktop.NetworkManager.PermissionDenied')")})
                .isValid());
    NetworkManagerLineSource source(m_bus);

    QCOMPARE(
        hangUp(source),
        QStringLiteral(
            "Linktally could not hang up \"My ISP\": NetworkManager did not deactivate it "
            "(org.freedesktop.NetworkManager.PermissionDenied: Not authorized to deactivate "
            "connections). Disconnect it in your network settings, where NetworkManager may ask "
            "for a password, or try again."));
    QCOMPARE(listed(source.snapshot()), QStringList{active + QStringLiteral(" My ISP")});
}

void TestNetworkManagerLine::noBusReadsAsNotConnected() {
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
    NetworkManagerLineSource source(nowhere);
    const LineSnapshot s = source.snapshot();
    QVERIFY(!s.listReadable);
    QVERIFY(!s.connected);
    hangUp(source);
    FakeLineTree tree;
    tree.addProcess(QStringLiteral("600 pppd pppd call other"));
    AutoLineSource line(nowhere, tree.root());
    const LineSnapshot pppdsAlone = line.snapshot();
    QVERIFY2(pppdsAlone.listReadable && !pppdsAlone.readFailed,
             "auto without a system bus reads the pppds alone");
    QCOMPARE(listed(pppdsAlone), QStringList{QStringLiteral("600 other")});
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

QTEST_GUILESS_MAIN(TestNetworkManagerLine)
#include "tst_networkmanagerline.moc"
