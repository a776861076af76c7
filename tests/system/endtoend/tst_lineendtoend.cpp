// SPDX-License-Identifier: GPL-3.0-or-later
// The real linktally on a real line: the stand-in pppd dials, brings up its
// ppp0 in a network namespace of its own and is hung up; linktally, started
// in the same namespace with detection mode 1, times the connection from
// the dial to the hang-up and logs one record. And a linktally killed in
// the middle of a connection has written its running totals back. And
// `linktally --status --json` reports the timed connection from the running
// copy over a private session bus, and the stored totals once it has ended.
#include "DayNumber.h"
#include "DetectConnection.h"
#include "LogFormat.h"
#include "LogReadBack.h"
#include "NetworkNamespace.h"
#include "NumberText.h"
#include "PppLineSource.h"
#include "PrivateSessionBus.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "StartedProcesses.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 15000;
const QString kFakePppd = QStringLiteral(FAKE_PPPD);

} // namespace

class TestLineEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dialConnectAndHangUpLogOneRecord();
    void killedMidConnectionKeepsTheTotalsWrittenBack();
    void statusOfTheRunningCopyThenOfTheStore();
    void statusOfAnUnreadableStoreFails();
    void statusOfTheProfileAStartWouldUse_data();
    void statusOfTheProfileAStartWouldUse();

private:
    struct StatusRun {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
        QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
    };
    // linktally --status with arguments, as a panel runs it: no display;
    // the data folder is home, or the test's.
    StatusRun status(const QStringList& arguments = {QStringLiteral("--json")},
                     const QString& home = {}) const;
    // Starts program with arguments, inside the namespace when one is given.
    QProcess* start(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& env, const NetworkNamespace* netns = nullptr);
    QProcess* startLinktally(const QProcessEnvironment& extra = {},
                             const NetworkNamespace* netns = nullptr);
    QProcess* startPppd(int dialMs, const NetworkNamespace* netns = nullptr);
    bool waitUntilLoaded();
    QString logPath() const { return m_folder->file(QString::fromLatin1(LogFormat::kFileName)); }

    std::unique_ptr<TempDataFolder> m_folder;
    QList<QProcess*> m_started;
};

void TestLineEndToEnd::initTestCase() {
    QVERIFY2(QFile::exists(qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                           QStringLiteral("/linktally/app/linktally")),
             "linktally is not built");
    QVERIFY2(QFile::exists(kFakePppd), qPrintable(kFakePppd));
    if (!PppLineSource().snapshot().connections.isEmpty())
        QSKIP("a pppd is already running on this machine; these tests need the line to themselves");
}

void TestLineEndToEnd::init() {
    m_folder = std::make_unique<TempDataFolder>();
    // Loaded once the main window's load has emptied it.
    StoredSettings::write("Default", "Misc", "ConnectionDetectMode", "1");
    writeRegistryValue(Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base"),
                       Registry::REG_SZ, QStringLiteral("Default"));
}

void TestLineEndToEnd::cleanup() {
    endStartedProcesses(m_started, kWaitMs);
    m_folder.reset();
}

QProcess* TestLineEndToEnd::start(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& env, const NetworkNamespace* netns) {
    auto* process = new QProcess;
    m_started << process;
    process->setProcessEnvironment(env);
    // `ip netns exec` runs the program in its own place, so the pid is the program's.
    if (netns)
        process->start(QStringLiteral("ip"), netns->prefix() + QStringList{program} + arguments);
    else
        process->start(program, arguments);
    process->waitForStarted(kWaitMs);
    return process;
}

QProcess* TestLineEndToEnd::startLinktally(const QProcessEnvironment& extra,
                                           const NetworkNamespace* netns) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
    env.insert(extra);
    return start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                     QStringLiteral("/linktally/app/linktally"),
                 {}, env, netns);
}

QProcess* TestLineEndToEnd::startPppd(int dialMs, const NetworkNamespace* netns) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QString::number(dialMs));
    return start(kFakePppd, {QStringLiteral("call"), QStringLiteral("myisp")}, env, netns);
}

bool TestLineEndToEnd::waitUntilLoaded() {
    const auto loaded = [] {
        return readRegistryValue(Settings::profileKey(QStringLiteral("Default")),
                                 QStringLiteral("Base"))
            .toText()
            .isEmpty();
    };
    if (QTest::qWaitFor(loaded, kWaitMs))
        return true;
    for (QProcess* process : std::as_const(m_started))
        qWarning("%s said: %s", qPrintable(process->program()),
                 process->readAllStandardError().constData());
    return false;
}

void TestLineEndToEnd::dialConnectAndHangUpLogOneRecord() {
    if (const QString why = NetworkNamespace::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    NetworkNamespace netns(QStringLiteral("e2e"));
    if (!netns.created())
        QSKIP(qPrintable(netns.error()));

    QProcess* linktally = startLinktally({}, &netns);
    QVERIFY(waitUntilLoaded());
    QElapsedTimer sinceDial;
    sinceDial.start();
    QProcess* pppd = startPppd(2000, &netns);
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += pppd->readAllStandardOutput()).contains("connected on ppp0"),
                             5000);
    QTest::qWait(1500); // connected for a few ticks

    PppLineSource line;
    hangUp(line);
    QVERIFY(pppd->waitForFinished(5000));
    const double dialToHangUp = sinceDial.elapsed() / 1000.0;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logPath()).size() > 0, 5000);
    ::kill(pid_t(linktally->processId()), SIGTERM);
    QVERIFY(linktally->waitForFinished(kWaitMs));
    QCOMPARE(linktally->exitCode(), 0);

    QFile file(logPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("\r\n"), 10);
    QVERIFY(bytes.startsWith("\"LINKTALLY\"\r\n"));
    const LogReadBack back = LogReadBack::of(logPath());
    QCOMPARE(back.size(), 1);
    QVERIFY(back.allComplete());
    const LogEntry& e = back.entries.first();
    QCOMPARE(e.profile, QStringLiteral("Default"));
    QCOMPARE(e.connectionName, QStringLiteral("myisp"));
    // Logged as a dial that failed, had linktally not seen the namespace's ppp0 come up.
    QVERIFY(!e.failed);
    // Timed from the dial: the two seconds of dialling count (each end is
    // seen within a tick of half a second).
    QVERIFY2(qAbs(e.duration - dialToHangUp) <= 1.0,
             qPrintable(QStringLiteral("%1 s timed, %2 s from dial to hang-up")
                            .arg(e.duration)
                            .arg(dialToHangUp)));
    QVERIFY(e.cost > 0 && e.cost <= 0.05 * e.duration / 60 + 1e-9); // the dearest default rate
    QVERIFY(qAbs(e.dateStarted - DayNumber::fromDate(QDate::currentDate())) <= 1);
    QVERIFY(e.comments.isEmpty());
    QVERIFY(!linktally->readAllStandardError().contains("Unable to open log file"));
}

void TestLineEndToEnd::killedMidConnectionKeepsTheTotalsWrittenBack() {
    constexpr int kWriteBackSeconds = 1;
    constexpr int kTimedMs = 5000;
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    QProcessEnvironment env;
    env.insert(QStringLiteral("LINKTALLY_TOTALS_WRITEBACK_S"), QString::number(kWriteBackSeconds));
    QProcess* linktally = startLinktally(env);
    QVERIFY(waitUntilLoaded());
    startPppd(60000); // dials until hung up; mode 1 times it from the start
    QTest::qWait(kTimedMs);
    ::kill(pid_t(linktally->processId()), SIGKILL);
    QVERIFY(linktally->waitForFinished(kWaitMs));
    PppLineSource line;
    hangUp(line);

    const double stored =
        NumberText::parseStoredNumber(StoredSettings::read("Default", "CumulativeTotal", "Time"));
    const double timed = stored - 100;
    // Lost: at most one write-back interval and one slow tick (2 s), and the
    // half second before the dial is seen.
    QVERIFY2(timed >= kTimedMs / 1000.0 - kWriteBackSeconds - 2.5 && timed <= kTimedMs / 1000.0,
             qPrintable(QStringLiteral("%1 s of %2 s kept").arg(timed).arg(kTimedMs / 1000.0)));
}

TestLineEndToEnd::StatusRun TestLineEndToEnd::status(const QStringList& arguments,
                                                     const QString& home) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(display));
    env.insert(QStringLiteral("LINKTALLY_HOME"), home.isEmpty() ? m_folder->path() : home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                      QStringLiteral("/linktally/app/linktally"),
                  QStringList{QStringLiteral("--status")} + arguments);
    if (!process.waitForFinished(kWaitMs))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestLineEndToEnd::statusOfTheRunningCopyThenOfTheStore() {
    if (const QString missing = PrivateSessionBus::missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    PrivateSessionBus bus; // linktally and --status get it through the environment
    QVERIFY(bus.start());
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "1.5");
    QProcess* linktally = startLinktally();
    QVERIFY(waitUntilLoaded());
    startPppd(60000); // dials until hung up; mode 1 times it from the start

    StatusRun running;
    QTRY_VERIFY_WITH_TIMEOUT((running = status()).json().value(u"timing").toBool(), kWaitMs);
    QCOMPARE(running.exitCode, 0);
    const QJsonObject live = running.json();
    QCOMPARE(live.value(u"running"), QJsonValue(true));
    QCOMPARE(live.value(u"profile"), QJsonValue(QStringLiteral("Default")));
    QCOMPARE(live.value(u"connection"), QJsonValue(QStringLiteral("myisp")));
    QVERIFY(!live.value(u"rate").toString().isEmpty());
    const double sessionSeconds = live.value(u"session").toObject().value(u"seconds").toDouble();
    QVERIFY2(sessionSeconds > 0, running.out.constData());
    QCOMPARE(live.value(u"cumulative").toObject().value(u"seconds").toDouble(),
             100 + sessionSeconds);
    QVERIFY(status({}).out.startsWith("Linktally is running with profile Default."));

    // A copy that holds the name but can't answer is no copy that is not running.
    ::kill(pid_t(linktally->processId()), SIGSTOP);
    const StatusRun frozen = status();
    ::kill(pid_t(linktally->processId()), SIGCONT);
    QCOMPARE(frozen.exitCode, 1);
    QVERIFY(frozen.out.isEmpty());
    QVERIFY2(frozen.err.contains("did not answer"), frozen.err.constData());

    PppLineSource line;
    hangUp(line);
    ::kill(pid_t(linktally->processId()), SIGTERM);
    QVERIFY(linktally->waitForFinished(kWaitMs));

    const StatusRun stored = status();
    QCOMPARE(stored.exitCode, 0);
    const QJsonObject totals = stored.json();
    QCOMPARE(totals.value(u"running"), QJsonValue(false));
    QCOMPARE(totals.value(u"timing"), QJsonValue(false));
    QCOMPARE(totals.value(u"connection"), QJsonValue(QString()));
    QCOMPARE(totals.value(u"currency"), live.value(u"currency"));
    QCOMPARE(totals.value(u"rate"), live.value(u"rate"));
    QCOMPARE(totals.value(u"session").toObject().value(u"seconds"), QJsonValue(0));
    const auto storedNumber = [](const char* name) {
        return NumberText::parseStoredNumber(
            StoredSettings::read("Default", "CumulativeTotal", name));
    };
    QVERIFY(storedNumber("Time") > 100 + sessionSeconds);
    QCOMPARE(totals.value(u"cumulative").toObject().value(u"seconds").toDouble(),
             storedNumber("Time"));
    QCOMPARE(totals.value(u"cumulative").toObject().value(u"money").toDouble(),
             storedNumber("Money"));
    QVERIFY(status({}).out.startsWith("Linktally is not running"));
}

void TestLineEndToEnd::statusOfAnUnreadableStoreFails() {
    const QTemporaryDir home; // not the test's own store, which this process holds open
    QFile store(home.filePath(QString::fromLatin1(RegistryStore::kFileName)));
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write(QByteArray(4096, 'x'));
    store.close();

    const StatusRun run = status({}, home.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QFile::encodeName(store.fileName())), run.err.constData());
}

void TestLineEndToEnd::statusOfTheProfileAStartWouldUse_data() {
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("profile"); // reported; empty: none

    QTest::newRow("one profile, whatever the words")
        << QStringList{"Home"} << QStringList{"--json", "x"} << 0 << "Home";
    QTest::newRow("several, one named as a start names it")
        << QStringList{"Home", "Work"} << QStringList{"--json", "--", "work"} << 0 << "Work";
    QTest::newRow("several, none named: a start would ask")
        << QStringList{"Home", "Work"} << QStringList{"--json"} << 2 << "";
}

// No copy runs: the stored totals, read back exactly, and nothing written
// (a start would write the defaults of missing settings back).
void TestLineEndToEnd::statusOfTheProfileAStartWouldUse() {
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, profile);
    StoredSettings::writeProfiles(profiles);
    for (const QString& name : profiles)
        StoredSettings::write(name, "CumulativeTotal", "Money", "7.3500000000000005");

    const StatusRun run = status(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(StoredSettings::read(profiles.last(), "Charges", "Name1").isEmpty());
    if (profile.isEmpty()) {
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(profiles.join(", ").toUtf8()), run.err.constData());
        return;
    }
    const QJsonObject json = run.json();
    QCOMPARE(json.value(u"running"), QJsonValue(false));
    QCOMPARE(json.value(u"profile"), QJsonValue(profile));
    QCOMPARE(json.value(u"cumulative").toObject().value(u"money").toDouble(), 7.3500000000000005);
}

QTEST_GUILESS_MAIN(TestLineEndToEnd)
#include "tst_lineendtoend.moc"
