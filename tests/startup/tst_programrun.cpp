/*
 * Runs the built linktally binary as separate processes on a private data folder and checks from
 * outside what each run leaves in the settings store, the log and, in one test, on an X display.
 * launch sets every run's environment and records the process in m_started, which cleanup ends
 * before the folder is removed. waitUntilLoaded polls the store until the profile's Base reads
 * empty, which marks a finished load, and markNotLoaded sets Base again so the same wait works for
 * a later start. Tests then send signals with kill, take the exit code from runToEnd and read
 * results through StoredSettings or the registry tool's export.
 */
#include "CommandLine.h"
#include "StartedProcesses.h"
#include "NumberText.h"
#include "PppLineSource.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "SettingsWriter.h"
#include "StoreWriteLock.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>

// The real linktally binary, run offscreen on a private data folder; every
// message it would show goes to its standard error instead.
class tst_ProgramRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fails each test at once when the binary is missing under LINKTALLY_BUILD_DIR, and gives
    // every test a fresh data folder so no store from an earlier test is seen.
    void init();
    // Order matters: started processes are ended first, so none is still writing into the folder
    // when it is deleted.
    void cleanup();

    // Each row gives the arguments, the exit code, a prefix of standard output and a part of
    // standard error; an empty prefix skips the stdout check and an empty part matches any stderr.
    void helpAndVersionOpenNoWindow_data();
    void helpAndVersionOpenNoWindow();
    void firstRunWritesTheWholeLayout();
    void signalsCloseAndSaveTheTotals_data();
    void signalsCloseAndSaveTheTotals();
    void terminationEndsAndLogsATimedConnection();
    void terminationWhileTheStoreIsBusyKeepsTheTotalsForTheNextStart();
    void secondCopyIsRefusedButTheRestartWordPasses();
    void lockOfAKilledCopyIsTakenOver();
    void commandLineWordSelectsTheProfile();
    void damagedStoreIsLeftAlone();
    void captionOnTheDesktopIsTheWindowsOwn();

private:
    // Each process is parented to the test object and added to m_started, so cleanup ends it even
    // when a test fails halfway.
    QProcess* launch(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"),
                     const QString& display = QString());
    // Starts an X server of the test's own; its display name (":N"), or empty when there is none.
    QString startXServer();
    // Runs to the end; the exit code (-1 when it crashed or did not end).
    int runToEnd(QProcess& process);
    // Waits until the main window's load has emptied Base of the profile.
    bool waitUntilLoaded(const QString& profile = QStringLiteral("Default"));
    // Pairs with waitUntilLoaded: call it before a further start, since Base is already empty from
    // the last load and the wait would return at once.
    void markNotLoaded(const QString& profile = QStringLiteral("Default"));
    QString exportStore();

    // When the variable is unset every path below starts at the root, so init's existence check
    // fails.
    static QString buildDir() { return qEnvironmentVariable("LINKTALLY_BUILD_DIR"); }

    std::unique_ptr<TempDataFolder> m_folder;
    QList<QProcess*> m_started; // owned by the test object, ended and deleted in cleanup
};

namespace {

// A single 15-second limit for every wait here: process start and end, X server output, X tools
// and polling the store.
constexpr int kWaitMs = 15000;

// Returns the tool's standard output for the given display; a tool still running after kWaitMs
// gives whatever it had written so far.
QString runX11Tool(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(kWaitMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a window manager shows as the caption of the window whose name
// starts with name: its _NET_WM_NAME; empty while there is no such window.
QString desktopCaption(const QString& display, const QString& name) {
    // Matches a line of xwininfo's tree such as 0x1a00003 "Linktally - Select Profile": and
    // captures the window id; escaping keeps the name's characters literal.
    const QRegularExpression window(QStringLiteral("^\\s*(0x[0-9a-f]+) \"") + QRegularExpression::escape(name),
                                    QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found =
        window.match(runX11Tool(display, QStringLiteral("xwininfo"), {"-root", "-tree"}));
    if (!found.hasMatch()) return {};
    const QString property =
        runX11Tool(display, QStringLiteral("xprop"), {"-id", found.captured(1), "_NET_WM_NAME"}).trimmed();
    // xprop prints _NET_WM_NAME(UTF8_STRING) = "caption"; the text after the first quote, less its
    // last character, is the caption, and with no quote at all the result is empty.
    const qsizetype quote = property.indexOf(u'"');
    return quote < 0 ? QString() : property.mid(quote + 1).chopped(1);
}




} // namespace

void tst_ProgramRun::init() {
    QVERIFY2(QFile::exists(buildDir() + QStringLiteral("/source/app/linktally")), "linktally is not built");
    m_folder = std::make_unique<TempDataFolder>();
}

void tst_ProgramRun::cleanup() {
    endStartedProcesses(m_started, kWaitMs);
    m_folder.reset();
}

QProcess* tst_ProgramRun::launch(const QStringList& arguments, const QString& platform, const QString& display) {
    auto* process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
    process->setProcessEnvironment(env);
    process->start(buildDir() + QStringLiteral("/source/app/linktally"), arguments);
    process->waitForStarted(kWaitMs);
    m_started << process;
    return process;
}

// Xvfb with -displayfd 1 chooses a free display and writes its number and a newline to standard
// output; 99 becomes ":99". The server sits in m_started, so cleanup stops it.
QString tst_ProgramRun::startXServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return {};
    auto* server = new QProcess(this);
    m_started << server;
    server->start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QByteArray number;
    while (!number.contains('\n') && server->waitForReadyRead(kWaitMs)) number += server->readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : u':' + QString::fromLatin1(number);
}

int tst_ProgramRun::runToEnd(QProcess& process) {
    // -1 stands both for a process still running after kWaitMs and for one ended by a signal, so a
    // SIGKILLed copy expects -1 and a clean close expects 0.
    if (!process.waitForFinished(kWaitMs)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool tst_ProgramRun::waitUntilLoaded(const QString& profile) {
    // Loaded means Base exists and reads as empty text; a missing Base, as before a first run has
    // written the profile, counts as not loaded.
    const auto loaded = [&] {
        const auto base = RegistryStore::current().value(Registry::HKEY_LOCAL_MACHINE, Settings::profileKey(profile),
                                                         QStringLiteral("Base"));
        return base && ReadRegistryValue(Settings::profileKey(profile), QStringLiteral("Base"), Registry::REG_SZ)
                           .toText()
                           .isEmpty();
    };
    if (QTest::qWaitFor(loaded, kWaitMs)) return true;
    // On timeout every started process's standard error is logged, since linktally reports its
    // messages there and they explain why the load never finished.
    for (QProcess* process : std::as_const(m_started))
        qWarning("linktally %lld said: %s", process->processId(), process->readAllStandardError().constData());
    return false;
}

void tst_ProgramRun::markNotLoaded(const QString& profile) {
    // A Base naming the profile itself changes nothing it reads; the next load empties it.
    WriteRegistryValue(Settings::profileKey(profile), QStringLiteral("Base"), Registry::REG_SZ, profile);
}

// Uses the same LINKTALLY_HOME as launch, so the registry tool exports this test's own store; the
// text is searched for .reg-style lines.
QString tst_ProgramRun::exportStore() {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    tool.setProcessEnvironment(env);
    tool.start(buildDir() + QStringLiteral("/source/registry-tool/linktally-registry"), {QStringLiteral("export")});
    tool.waitForFinished(kWaitMs);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void tst_ProgramRun::helpAndVersionOpenNoWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrPart");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: linktally" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "linktally 4.5\n" << "";
    // Exit code 2 with an empty stdout prefix: only the error text is checked.
    QTest::newRow("unknown option") << QStringList{"Home", "--frobnicate"} << 2 << ""
                                    << "unknown option --frobnicate";
}

void tst_ProgramRun::helpAndVersionOpenNoWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrPart);
    // A platform that does not exist: opening any window would abort.
    auto process = launch(arguments, QStringLiteral("no-such-platform"));
    QCOMPARE(runToEnd(*process), exitCode);
    if (!stdoutStart.isEmpty()) QVERIFY(QString::fromUtf8(process->readAllStandardOutput()).startsWith(stdoutStart));
    QVERIFY(QString::fromUtf8(process->readAllStandardError()).contains(stderrPart));
    // None of the three runs may create the store file; they end before any setting is touched.
    QVERIFY(!QFile::exists(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
}

void tst_ProgramRun::firstRunWritesTheWholeLayout() {
    // No arguments and an empty folder, so the program has to write the default profile in full.
    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);

    const QString text = exportStore();
    const QString profileKey = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default");
    // Spot checks from each part of the default layout; the line itself is the failure message, so
    // a missing one is named.
    for (const char* line : {"\"NumOfProfiles\"=\"1\"", "\"ProfileName1\"=\"Default\"", "\"Base\"=\"\"",
                             "\"Name3\"=\"Weekend\"", "\"Amount5\"=\"0.05\"", "\"Double\"=\"£\"",
                             "\"AutoDisconnectTime\"=\"25\"", "\"ConnectionDetectMode\"=\"2\"",
                             "\"UnlimitedTime\"=\"-1\"", "\"AlarmSounded\"=\"False\"", "\"LastChargeRate\"=\""})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    // Section headers are compared ignoring case, so the store's key casing need not match these
    // spellings.
    for (const char* section : {"CumulativeTotal", "Charges", "Alarm", "Log", "Misc", "Country", "TaskBar"})
        QVERIFY2(text.contains(profileKey + u'\\' + QString::fromLatin1(section) + u']', Qt::CaseInsensitive), section);
    QVERIFY(text.contains(profileKey + QStringLiteral("\\ISP Charges]"), Qt::CaseInsensitive));
    // Every setting of the profile, Base included, and the two program values.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^\"[^\"]+\"="), QRegularExpression::MultilineOption)),
             2 + 1 + 61);
}

void tst_ProgramRun::signalsCloseAndSaveTheTotals_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_ProgramRun::signalsCloseAndSaveTheTotals() {
    QFETCH(int, signalNumber);
    // Totals are seeded before the start; after the signal they must come back as written, so the
    // close saved what it loaded rather than zeroing it.
    StoredSettings::write("Default", "CumulativeTotal", "Money", "3.5");
    StoredSettings::write("Default", "CumulativeTotal", "Time", "120");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000.75");
    StoredSettings::write("Default", "Alarm", "AlarmSounded", "True");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "99");

    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(process->processId()), signalNumber);
    QCOMPARE(runToEnd(*process), 0);

    // LastReset written as 45000.75 reads back as 45001 and AlarmSounded goes from True to False,
    // so the values passed through the program's load and save rather than being left alone.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"), QStringLiteral("45001"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("3.5"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Time"), QStringLiteral("120"));
    // Section and value names in another case than written still find the value.
    QCOMPARE(StoredSettings::read("Default", "ISP charges", "freetimeleft"), QStringLiteral("99"));
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
    // Closed as the session ends: nothing asked.
    QVERIFY(!process->readAllStandardError().contains("Close Linktally?"));
}

// Another program holds the store's write lock when SIGTERM comes: linktally
// still ends at once, keeps what it could not save beside the store, and
// the next start saves it before reading the totals.
void tst_ProgramRun::terminationWhileTheStoreIsBusyKeepsTheTotalsForTheNextStart() {
    if (StoreWriteLock::shell().isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000.75");
    StoredSettings::write("Default", "Alarm", "AlarmSounded", "True");
    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    StoreWriteLock lock;
    // The lock is taken only after the load, so the first start reads the store normally and only
    // the exit's save meets the busy store.
    QVERIFY(lock.hold(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(lock.isHeld()); // it ended while the other program still held the store
    const QString kept = SettingsWriter::keptPath();
    QCOMPARE(QFile::permissions(kept) & 0x0777, QFile::ReadUser | QFile::WriteUser);
    lock.release();
    // With the lock gone the store still says True: the exit's save never reached it.
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("True"));

    // Base is set again so waitUntilLoaded waits for the second start's own load.
    markNotLoaded();
    auto next = launch({});
    QVERIFY(waitUntilLoaded());
    // The second start applied the kept values: LastReset and AlarmSounded show what the first
    // run's exit would have saved, and the kept file is gone.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
    QVERIFY(!QFile::exists(kept));
    ::kill(pid_t(next->processId()), SIGTERM);
    QCOMPARE(runToEnd(*next), 0);
}

void tst_ProgramRun::terminationEndsAndLogsATimedConnection() {
#ifndef FAKE_PPPD
    QSKIP("the stand-in pppd is not built");
#else
    // A pppd already running would add its connections to what the line source sees.
    if (!PppLineSource().snapshot().connections.isEmpty())
        QSKIP("a pppd is already running on this machine; this test needs the line to itself");
    QProcess pppd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QStringLiteral("60000")); // dials until hung up
    pppd.setProcessEnvironment(env);
    // The guard ends pppd on every way out of the test, including the early return of a failing
    // QVERIFY.
    const auto endPppd = qScopeGuard([&] {
        pppd.terminate();
        pppd.waitForFinished(kWaitMs);
    });
    // Timing starts while dialling.
    StoredSettings::write("Default", "Misc", "ConnectionDetectMode", "1");
    // Time starts at 100, so any timed seconds must raise it above 100.
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    pppd.start(QStringLiteral(FAKE_PPPD), {QStringLiteral("call"), QStringLiteral("myisp")});
    QVERIFY(pppd.waitForStarted());
    QTest::qWait(2000); // a few ticks of the meter
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);

    QFile log(m_folder->file(QStringLiteral("log.dat")));
    QVERIFY2(log.open(QIODevice::ReadOnly), "no log record written");
    const QByteArray record = log.readAll();
    QVERIFY(record.startsWith("\"LINKTALLY\"\r\n"));
    QVERIFY(record.contains("\"Default\"\r\n\"myisp\"\r\n")); // profile, connection
    QVERIFY(NumberText::ParseStoredNumber(StoredSettings::read("Default", "CumulativeTotal", "Time")) > 100);
#endif
}

void tst_ProgramRun::secondCopyIsRefusedButTheRestartWordPasses() {
    auto first = launch({});
    QVERIFY(waitUntilLoaded());

    // No word, an existing profile and another word are all refused with exit code 1 and the same
    // message, so no profile word gets past the single-instance check.
    for (const QStringList& arguments : {QStringList{}, QStringList{"Default"}, QStringList{"fvhebeklghufsbhftvgpzlcv"}}) {
        auto second = launch(arguments);
        QCOMPARE(runToEnd(*second), 1);
        QVERIFY(second->readAllStandardError().contains("There is allready a instance of Linktally running."));
    }

    markNotLoaded();
    // The restart token passes the check while the first copy still runs.
    auto restarted = launch({CommandLine::kRestartToken});
    QVERIFY(waitUntilLoaded());
    QCOMPARE(restarted->state(), QProcess::Running);

    // Once the old copy has gone, the restarted one holds the lock.
    ::kill(pid_t(first->processId()), SIGTERM);
    QCOMPARE(runToEnd(*first), 0);
    QTest::qWait(1200);
    auto third = launch({});
    QCOMPARE(runToEnd(*third), 1);
    QVERIFY(third->readAllStandardError().contains("There is allready a instance of Linktally running."));

    ::kill(pid_t(restarted->processId()), SIGTERM);
    QCOMPARE(runToEnd(*restarted), 0);
}

void tst_ProgramRun::lockOfAKilledCopyIsTakenOver() {
    auto killed = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(killed->processId()), SIGKILL);
    QCOMPARE(runToEnd(*killed), -1);

    markNotLoaded();
    auto next = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(next->processId()), SIGTERM);
    QCOMPARE(runToEnd(*next), 0);
    QVERIFY(next->readAllStandardError().isEmpty() || !next->readAllStandardError().contains("allready"));
}

void tst_ProgramRun::commandLineWordSelectsTheProfile() {
    StoredSettings::writeProfiles({"Home", "Work"});
    // wORk in mixed case selects the stored profile Work.
    auto process = launch({"wORk"});
    QVERIFY(waitUntilLoaded(QStringLiteral("Work")));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(!StoredSettings::read("Work", "Misc", "LastChargeRate").isEmpty());
    // Home is in the profile list, yet its key is never created: only the selected profile is
    // loaded and saved.
    QVERIFY(!RegistryStore::current().keyExists(Registry::HKEY_LOCAL_MACHINE, Settings::profileKey(QStringLiteral("Home"))));
}

void tst_ProgramRun::damagedStoreIsLeftAlone() {
    const QString path = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    // The file begins with SQLite's header text but the rest is filler, so it looks like a
    // database yet cannot be read as one.
    const QByteArray garbage = QByteArray("SQLite format 3") + QByteArray(4096, '\x5a');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    auto process = launch({});
    // Exit code 1 with the path in the error text; afterwards the bytes must be unchanged and any
    // -wal file empty, so nothing was written into the store.
    QCOMPARE(runToEnd(*process), 1);
    QVERIFY(QString::fromUtf8(process->readAllStandardError()).contains(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) || QFileInfo(path + QStringLiteral("-wal")).size() == 0);
}

// On a real desktop a window's caption is its own text, with nothing of the
// program's name added to it.
void tst_ProgramRun::captionOnTheDesktopIsTheWindowsOwn() {
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        QSKIP("xprop and xwininfo (package x11-utils) are needed to read window captions");
    const QString display = startXServer();
    if (display.isEmpty()) QSKIP("no X server: Xvfb (package xvfb) is needed");
    StoredSettings::writeProfiles({"Home", "Work"});
    // The xcb platform on the private display makes the windows real X windows that xwininfo and
    // xprop can see.
    auto process = launch({}, QStringLiteral("xcb"), display);
    const QString chooser = QStringLiteral("Linktally - Select Profile");
    QString caption;
    // The poll assigns caption as it tests it, so after the wait caption holds the text that was
    // found.
    QVERIFY2(QTest::qWaitFor([&] { return !(caption = desktopCaption(display, chooser)).isEmpty(); }, kWaitMs),
             "the profile chooser did not open");
    // Exact equality: anything added to the window's own text, such as the program's name, fails
    // the comparison.
    QCOMPARE(caption, chooser);
    ::kill(pid_t(process->processId()), SIGTERM);
    // Any normal exit passes; the caption is what is checked here.
    QVERIFY(runToEnd(*process) != -1);
}

// The test process itself opens no window; only the launched binary, Xvfb and the X tools do.
QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_programrun.moc"
