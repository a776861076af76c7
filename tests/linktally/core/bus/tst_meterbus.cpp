// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterBus.h"
#include "MeterRig.h"
#include "PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// These are the meter's bus service, object path and interface names as Qt strings.
const QString kService = QString::fromLatin1(MeterBus::kService);
const QString kPath = QString::fromLatin1(MeterBus::kPath);
const QString kInterface = QString::fromLatin1(MeterBus::kInterface);
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The members of our interface in introspection XML: "property Name type"
// and "method Name", sorted.
QStringList interfaceMembers(const QByteArray& xml) {
    QStringList members;
    QXmlStreamReader reader(xml);
    // This is true only between the start and end of the interface element named kInterface, so
    // members of other interfaces are skipped.
    bool inOurs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // The end of an interface is checked before the start-element filter, which would
        // otherwise skip it.
        if (reader.isEndElement() && reader.name() == u"interface")
            inOurs = false;
        if (!reader.isStartElement())
            continue;
        const QString name = reader.attributes().value(QStringLiteral("name")).toString();
        if (reader.name() == u"interface")
            inOurs = name == kInterface;
        else if (inOurs && reader.name() == u"property")
            members << QStringLiteral("property %1 %2")
                           .arg(name, reader.attributes().value(QStringLiteral("type")).toString());
        else if (inOurs && reader.name() == u"method")
            members << QStringLiteral("method ") + name;
    }
    // Sorting makes the result independent of the order in which the two sources list their
    // members.
    members.sort();
    return members;
}

// What PropertiesChanged said, in the order it came.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // Each entry is the map of changed properties from one PropertiesChanged signal.
    QList<QVariantMap> changes;
public Q_SLOTS:
    // The list of invalidated names is ignored, and so are changes to other interfaces.
    void record(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == kInterface)
            changes.append(changed);
    }
};

} // namespace

// The meter on a private session bus, reached as a script reaches it: from
// a connection of its own.
class TestMeterBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void propertiesFollowTheTimedConnection();
    void changesAnnouncedOnlyWhenChangedAndOncePerSecond();
    void timingCommands_data();
    void timingCommands();
    void startRefusedWhileAQuestionIsOpen();
    void hangUp_data();
    void hangUp();
    void nameHeldElsewhereIsTakenOverWhenFreed();
    void installedInterfaceMatchesTheObject();

private:
    void startMeter(bool manual = false);
    QDBusMessage call(const QString& method, const QString& interface = kInterface,
                      const QVariantList& arguments = {});
    QVariantMap properties();

    // The meter registers through QDBusConnection::sessionBus(), while m_client is a separate
    // connection named "script" on the private bus's address.
    PrivateSessionBus m_bus;
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<MeterRig> m_rig;
    std::unique_ptr<MeterBus> m_meterBus;
};

void TestMeterBus::initTestCase() {
    // The whole test case is skipped when the private bus cannot be run, and what is missing is
    // given as the reason.
    if (const QString missing = PrivateSessionBus::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_bus.start());
    m_client = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("script")));
    QVERIFY(m_client->isConnected());
}

void TestMeterBus::init() {
    // Each test function gets a new rig.
    m_rig = std::make_unique<MeterRig>();
}

void TestMeterBus::cleanup() {
    // The meter bus was built from the rig's meter, settings, line and clock, so it is released
    // before the rig.
    m_meterBus.reset();
    m_rig.reset();
}

void TestMeterBus::startMeter(bool manual) {
    // The settings are set before start, so the meter starts with the manual or automatic choice,
    // the "€" symbol and the stored totals of 1000 s and 2.5.
    m_rig->settings.detectAutomatically = !manual;
    m_rig->settings.currencySymbol = QStringLiteral("€");
    m_rig->settings.cumulativeTime = 1000;
    m_rig->settings.cumulativeMoney = 2.5;
    Meter& meter = m_rig->start();
    m_meterBus = std::make_unique<MeterBus>(meter, m_rig->settings, m_rig->line, m_rig->clock,
                                            QStringLiteral("Default"));
    // registerOn returns a text only when something went wrong or needs telling; nullopt means it
    // registered cleanly.
    const std::optional<QString> failure = m_meterBus->registerOn(QDBusConnection::sessionBus());
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
}

// The meter answers from this thread: the call must not block its loop.
QDBusMessage TestMeterBus::call(const QString& method, const QString& interface,
                                const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    message.setArguments(arguments);
    // A blocking call would wait for the meter, whose answer needs this thread's event loop.
    // asyncCall and qWaitFor keep that loop running, and an empty message comes back after 10 s.
    QDBusPendingCall pending = m_client->asyncCall(message);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000))
        return {};
    return pending.reply();
}

QVariantMap TestMeterBus::properties() {
    const QDBusMessage reply = call(QStringLiteral("GetAll"), kPropertiesInterface, {kInterface});
    // An error reply, or a reply with no arguments, gives an empty map.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().first());
}

void TestMeterBus::propertiesFollowTheTimedConnection() {
    startMeter();
    m_rig->line.connected(QStringLiteral("nightline"));
    // The connection is timed for 90 rig seconds, which is why the session time must exceed 80.
    m_rig->run(90);

    const MeterFigures read = MeterFigures::fromProperties(properties());
    QVERIFY(read.timing);
    QCOMPARE(read.connection, QStringLiteral("nightline"));
    QCOMPARE(read.profile, QStringLiteral("Default"));
    QCOMPARE(read.currency, QStringLiteral("€"));
    QCOMPARE(read.rate, m_rig->meter->display().rateInUse);
    const ChargeCalculator c = m_rig->meter->charges();
    QVERIFY(c.sessionTime() > 80);
    QCOMPARE(read.sessionSeconds, c.sessionTime());
    QCOMPARE(read.sessionMoney, c.sessionMoney());
    // The cumulative time is the stored 1000 seconds plus this session.
    QCOMPARE(read.cumulativeSeconds, 1000 + c.sessionTime());
    QCOMPARE(read.cumulativeMoney, c.cumulativeMoneyNow());

    m_rig->line.idle();
    // After the line goes idle, timing stops and the connection name clears, but the session time
    // is still reported.
    m_rig->run(2);
    const MeterFigures after = MeterFigures::fromProperties(properties());
    QVERIFY(!after.timing);
    QCOMPARE(after.connection, QString());
    QCOMPARE(after.sessionSeconds, m_rig->meter->charges().sessionTime());
}

// The meter publishes every 500 ms; a panel hears of a change at most once
// a second, and only of the properties that changed.
void TestMeterBus::changesAnnouncedOnlyWhenChangedAndOncePerSecond() {
    startMeter();
    ChangeRecorder recorder;
    QVERIFY(m_client->connect(kService, kPath, kPropertiesInterface,
                              QStringLiteral("PropertiesChanged"), &recorder,
                              SLOT(record(QString, QVariantMap, QStringList))));
    // The line is idle for 5 s, connected for 10 s, then idle for 5 s.
    m_rig->run(5);
    m_rig->line.connected();
    m_rig->run(10);
    m_rig->line.idle();
    m_rig->run(5);
    // The signals are on their way through the bus daemon.
    QTest::qWait(300);
    const QList<QVariantMap>& changes = recorder.changes;

    // Roughly one signal per second while connected gives about ten, and 9 to 11 allows for where
    // the second boundaries fall.
    QVERIFY2(changes.size() >= 9 && changes.size() <= 11,
             qPrintable(QString::number(changes.size())));
    QCOMPARE(changes.first().value(QStringLiteral("Timing")), QVariant(true));
    // connected() with no name reports the connection as "myisp".
    QCOMPARE(changes.first().value(QStringLiteral("Connection")),
             QVariant(QStringLiteral("myisp")));
    for (const QVariantMap& changed : changes) {
        // Properties that never change while running are never announced, and no signal arrives
        // with an empty map.
        for (const char* constant : {"Profile", "Currency", "Rate", "FreeTimeUnlimited"})
            QVERIFY2(!changed.contains(QString::fromLatin1(constant)), constant);
        QVERIFY(!changed.isEmpty());
    }
    QCOMPARE(changes.last().value(QStringLiteral("Timing")), QVariant(false));
    // Idle again: nothing changes, nothing more is said.
    const qsizetype said = changes.size();
    // Five more idle seconds must add no signal.
    m_rig->run(5);
    QTest::qWait(300);
    QCOMPARE(recorder.changes.size(), said);
}

void TestMeterBus::timingCommands_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<QString>("error"); // of the last call
    QTest::addColumn<bool>("timing");

    // Manual timing accepts start and stop, and a second start leaves timing on with no error; in
    // automatic mode both are refused with kErrorNotManual.
    QTest::newRow("manual: start") << true << QStringList{"StartTiming"} << QString() << true;
    QTest::newRow("manual: start twice stays timing")
        << true << QStringList{"StartTiming", "StartTiming"} << QString() << true;
    QTest::newRow("manual: start, stop")
        << true << QStringList{"StartTiming", "StopTiming"} << QString() << false;
    QTest::newRow("automatic: start refused")
        << false << QStringList{"StartTiming"} << QString::fromLatin1(MeterBus::kErrorNotManual)
        << false;
    QTest::newRow("automatic: stop refused")
        << false << QStringList{"StopTiming"} << QString::fromLatin1(MeterBus::kErrorNotManual)
        << false;
}

void TestMeterBus::timingCommands() {
    QFETCH(bool, manual);
    QFETCH(QStringList, methods);
    QFETCH(QString, error);
    QFETCH(bool, timing);

    startMeter(manual);
    QDBusMessage reply;
    for (const QString& method : methods) {
        reply = call(method);
        // The rig runs for one second after each call so the meter acts on it.
        m_rig->run(1);
    }
    // The error name of the last reply is compared, or the empty string when it succeeded.
    QCOMPARE(reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString(), error);
    QCOMPARE(m_rig->meter->state().timing, timing);
    // The meter's own state and the property seen on the bus must agree.
    QCOMPARE(MeterFigures::fromProperties(properties()).timing, timing);
}

// A question of the meter is open (its answer may change what is timed):
// a script's StartTiming waits for nobody and is refused.
void TestMeterBus::startRefusedWhileAQuestionIsOpen() {
    startMeter(true);
    QDBusMessage reply;
    // whileOpen is called while a prompt is open, and sessionReset(true) opens one, so StartTiming
    // arrives while the question is still unanswered.
    m_rig->prompts.whileOpen = [&](const QString&) { reply = call(QStringLiteral("StartTiming")); };
    m_rig->meter->sessionReset(true);

    QCOMPARE(reply.errorName(), QString::fromLatin1(MeterBus::kErrorBusy));
    QVERIFY(!m_rig->meter->state().timing);
    m_rig->prompts.whileOpen = nullptr;
    // Once the prompt hook is cleared, the same call is accepted and timing starts.
    QCOMPARE(call(QStringLiteral("StartTiming")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_rig->meter->state().timing);
}

void TestMeterBus::hangUp_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("the line drops") << false;
    QTest::newRow("the line refuses") << true;
}

void TestMeterBus::hangUp() {
    QFETCH(bool, refused);
    startMeter();
    m_rig->line.connected();
    m_rig->run(5);
    if (refused)
        m_rig->line.refusal =
            HangUpFailure{QStringLiteral("its pppd belongs to root"), QStringLiteral("Ask root.")};

    const QDBusMessage reply = call(QStringLiteral("HangUp"));
    m_rig->run(2);

    // In both rows the line's hungUp record holds the single entry "1", so the hang-up is
    // attempted whether or not it is refused.
    QCOMPARE(m_rig->line.hungUp, QStringList{QStringLiteral("1")});
    // When the hang-up is refused the connection stays up, so timing continues.
    QCOMPARE(m_rig->meter->state().timing, refused);
    QCOMPARE(reply.type(), refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage);
    if (refused) {
        QCOMPARE(reply.errorName(), QString::fromLatin1(MeterBus::kErrorHangUpFailed));
        // The error message carries the refusal's own text.
        QVERIFY2(reply.errorMessage().contains(QStringLiteral("its pppd belongs to root")),
                 qPrintable(reply.errorMessage()));
    }
}

// Another copy holds the name (one still closing after a profile change,
// another seat's): this one says so, waits in line and takes the name over
// when that one lets go.
void TestMeterBus::nameHeldElsewhereIsTakenOverWhenFreed() {
    // The script connection takes the name first, so the meter cannot own it yet.
    QVERIFY(m_client->registerService(kService));
    Meter& meter = m_rig->start();
    MeterBus second(meter, m_rig->settings, m_rig->line, m_rig->clock, QStringLiteral("Second"));
    // The returned note names the service, yet the meter is on the bus, waiting in the queue for
    // the name.
    const std::optional<QString> note = second.registerOn(QDBusConnection::sessionBus());
    QVERIFY(second.isOnBus());
    QVERIFY(note);
    QVERIFY2(note->contains(kService), qPrintable(*note));

    QVERIFY(m_client->unregisterService(kService));
    // QTRY_COMPARE waits until the meter's connection becomes the name's owner.
    QTRY_COMPARE(m_client->interface()->serviceOwner(kService).value(),
                 QDBusConnection::sessionBus().baseService());
    // Properties are now answered by the waiting meter, whose profile is "Second".
    QCOMPARE(MeterFigures::fromProperties(properties()).profile, QStringLiteral("Second"));
}

// What the package installs for other programs is what the object offers.
void TestMeterBus::installedInterfaceMatchesTheObject() {
    startMeter();
    // The interface file is read from LINKTALLY_SOURCE_DIR.
    QFile installed(qEnvironmentVariable("LINKTALLY_SOURCE_DIR") +
                    QStringLiteral("/dist/dbus/io.github.linktally.Meter.xml"));
    QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
    const QDBusMessage live =
        call(QStringLiteral("Introspect"), QStringLiteral("org.freedesktop.DBus.Introspectable"));
    QCOMPARE(live.type(), QDBusMessage::ReplyMessage);

    // The first argument of the Introspect reply is the XML text.
    const QStringList offered = interfaceMembers(live.arguments().first().toString().toUtf8());
    // Requiring more than ten members keeps two empty lists from passing as equal.
    QVERIFY(offered.size() > 10);
    QCOMPARE(interfaceMembers(installed.readAll()), offered);
}

QTEST_GUILESS_MAIN(TestMeterBus)
#include "tst_meterbus.moc"
