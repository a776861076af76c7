// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "MountOver.h"
#include "NumberText.h"
#include "PppLineSource.h"
#include "PrivateXServer.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "SessionState.h"
#include "Settings.h"
#include "SettingsWriter.h"
#include "SingleInstance.h"
#include "StartedProcesses.h"
#include "StoreWriteLock.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

#ifdef HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <sqlite3.h>
#include <unistd.h>

// The real linktally binary, run offscreen on a private data folder; every
// message it would show goes to its standard error instead.
class tst_ProgramRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void helpAndVersionOpenNoWindow_data();
    void helpAndVersionOpenNoWindow();
    void withoutADisplayItSaysSoAndEnds();
    void sessionManagersOptionsAreAccepted();
    void sessionRestoresTheWindowWhereItWas_data();
    void sessionRestoresTheWindowWhereItWas();
    void firstRunWritesTheWholeLayout();
    void signalsCloseAndSaveTheTotals_data();
    void signalsCloseAndSaveTheTotals();
    void terminationEndsAndLogsATimedConnection();
    void signalWithAPromptOpenEndsAndSavesAtOnce_data();
    void signalWithAPromptOpenEndsAndSavesAtOnce();
    void terminationWhileTheStoreIsBusyKeepsTheTotalsForTheNextStart();
    void startWhileTheStoreIsBusyShowsTheWindowAtOnce();
    void secondStartBringsTheRunningCopyForward();
    void lockOfAKilledCopyIsTakenOver();
    void lockFileLeftBehindNeverBlocks_data();
    void lockFileLeftBehindNeverBlocks();
    void readOnlyDataFolderIsToldAsSuch();
    void commandLineWordSelectsTheProfile();
    void profileStartingWithADashAfterDoubleDash();
    void damagedStoreIsLeftAlone_data();
    void damagedStoreIsLeftAlone();
    void anotherProgramsDatabaseIsLeftAlone_data();
    void anotherProgramsDatabaseIsLeftAlone();
    void captionOnTheDesktopIsTheWindowsOwn();

private:
    // wrapper (a program and its arguments) runs linktally when given; extra adds to the
    // environment.
    QProcess* launch(const QStringList& arguments,
                     const QString& platform = QStringLiteral("offscreen"),
                     const QString& display = QString(), const QStringList& wrapper = {},
                     const QProcessEnvironment& extra = {});
    // Starts a program of the build (path below the build folder) like launch.
    QProcess* launchProgram(const QString& program, const QStringList& arguments,
                            const QString& platform = QStringLiteral("offscreen"),
                            const QString& display = QString(), const QStringList& wrapper = {},
                            const QProcessEnvironment& extra = {});
    // Starts an X server of the test's own; its display name (":N"), or empty when there is none.
    QString startXServer();
    // Runs to the end; the exit code (-1 when it crashed or did not end).
    int runToEnd(QProcess& process);
    // Waits until the main window's load has emptied Base of the profile.
    bool waitUntilLoaded(const QString& profile = QStringLiteral("Default"));
    void markNotLoaded(const QString& profile = QStringLiteral("Default"));
    QString exportStore();

    static QString buildDir() { return qEnvironmentVariable("LINKTALLY_BUILD_DIR"); }

    std::unique_ptr<TempDataFolder> m_folder;
    QList<QProcess*> m_started; // owned by the test object, ended and deleted in cleanup
};

namespace {

constexpr int kWaitMs = 15000;

// The first child of a process (0 while it has none): the program a
// wrapper (unshare, nsenter) started.
pid_t childOf(qint64 pid) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(children.readAll().split(' ').first().toLongLong());
}

pid_t waitForChildOf(qint64 pid) {
    pid_t child = 0;
    return QTest::qWaitFor([&] { return (child = childOf(pid)) != 0; }, kWaitMs) ? child : 0;
}

// linktally on a line of its own: it runs in new pid, mount and network
// namespaces, and the stand-in pppd is started beside it, so that it sees
// no other pppd on the machine and no other test sees ours.
class OwnLine {
public:
    // Why the line can't be had here; empty when it can.
    static QString unavailable() {
#ifndef FAKE_PPPD
        return QStringLiteral("the stand-in pppd is not built");
#else
        if (::geteuid() != 0)
            return QStringLiteral("needs root: makes pid and network namespaces");
        for (const char* tool : {"unshare", "nsenter"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 (util-linux) is not installed")
                    .arg(QLatin1StringView(tool));
        if (!QFile::exists(QStringLiteral("/dev/net/tun")))
            return QStringLiteral("no /dev/net/tun for the stand-in ppp0");
        return {};
#endif
    }

    // Runs linktally in the namespaces; it is their first process.
    static QStringList wrapper() {
        return {QStandardPaths::findExecutable(QStringLiteral("unshare")),
                "--pid",
                "--mount-proc",
                "--net",
                "--kill-child",
                "--"};
    }

    // Dials as "myisp" beside linktally (pid as the test sees it); connects after dialMs.
    bool dial(pid_t linktally, int dialMs) {
#ifdef FAKE_PPPD
        m_nsenter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QString::number(dialMs));
        m_nsenter.setProcessEnvironment(env);
        m_nsenter.start(QStandardPaths::findExecutable(QStringLiteral("nsenter")),
                        {"--target", QString::number(linktally), "--pid", "--mount", "--net",
                         QStringLiteral(FAKE_PPPD), "call", "myisp"});
        if (!m_nsenter.waitForStarted(kWaitMs))
            return false;
        m_pppd = waitForChildOf(m_nsenter.processId());
        return m_pppd != 0;
#else
        Q_UNUSED(linktally);
        Q_UNUSED(dialMs);
        return false;
#endif
    }

    bool waitUntilConnected() {
        return QTest::qWaitFor(
            [&] {
                return (m_said += m_nsenter.readAllStandardOutput()).contains("connected on ppp0");
            },
            kWaitMs);
    }

    void hangUp() {
        if (m_pppd)
            ::kill(m_pppd, SIGTERM);
    }

    ~OwnLine() {
        if (m_nsenter.state() == QProcess::NotRunning)
            return;
        hangUp();
        if (!m_nsenter.waitForFinished(kWaitMs))
            m_nsenter.kill();
        m_nsenter.waitForFinished(kWaitMs);
    }

private:
    QProcess m_nsenter;
    pid_t m_pppd = 0;
    QByteArray m_said;
};

#ifdef HAVE_XCB
// An XEmbed system tray on the display, as a panel provides one: the owner
// of the _NET_SYSTEM_TRAY_S0 selection. Icons asking to dock are not shown.
class OwnTray {
public:
    explicit OwnTray(const QString& display)
        : m_connection(xcb_connect(qPrintable(display), nullptr)) {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char* name = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        if (!atom)
            return;
        xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        m_owned = xcb_flush(m_connection) > 0;
    }
    ~OwnTray() { xcb_disconnect(m_connection); }
    bool owned() const { return m_owned; }

private:
    xcb_connection_t* m_connection;
    bool m_owned = false;
};
#endif

// Asks the window named title to close, as a window manager does when the
// user clicks its close box (WM_DELETE_WINDOW).
bool askWindowToClose(const QString& display, const QString& title) {
#ifdef HAVE_XCB
    const QRegularExpression window(QStringLiteral("^\\s*(0x[0-9a-f]+) \"") +
                                        QRegularExpression::escape(title) +
                                        QStringLiteral("\": \\(\"linktally\""),
                                    QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = window.match(
        PrivateXServer::runTool(display, QStringLiteral("xwininfo"), {"-root", "-tree"}));
    if (!found.hasMatch())
        return false;
    const auto id = xcb_window_t(found.captured(1).toUInt(nullptr, 16));
    xcb_connection_t* connection = xcb_connect(qPrintable(display), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection) > 0;
#else
    Q_UNUSED(display);
    Q_UNUSED(title);
    return false;
#endif
}

double storedTime() {
    return NumberText::parseStoredNumber(
        StoredSettings::read("Default", "CumulativeTotal", "Time"));
}

// The hour of day (fractional, as the rate rules take it) seconds from now.
double hourOfDayIn(int seconds) {
    return QTime::currentTime().addSecs(seconds).msecsSinceStartOfDay() / 3600000.0;
}

// A database made with SQLite itself by running sql; the file's bytes, or
// nothing when the sql failed.
QByteArray databaseFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool made = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    QFile file(path);
    return made && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_ProgramRun::init() {
    QVERIFY2(QFile::exists(buildDir() + QStringLiteral("/linktally/app/linktally")),
             "linktally is not built");
    m_folder = std::make_unique<TempDataFolder>();
}

void tst_ProgramRun::cleanup() {
    endStartedProcesses(m_started, kWaitMs);
    m_folder.reset();
}

QProcess* tst_ProgramRun::launch(const QStringList& arguments, const QString& platform,
                                 const QString& display, const QStringList& wrapper,
                                 const QProcessEnvironment& extra) {
    return launchProgram(QStringLiteral("linktally/app/linktally"), arguments, platform, display,
                         wrapper, extra);
}

QProcess* tst_ProgramRun::launchProgram(const QString& program, const QStringList& arguments,
                                        const QString& platform, const QString& display,
                                        const QStringList& wrapper,
                                        const QProcessEnvironment& extra) {
    auto* process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
    env.insert(extra);
    process->setProcessEnvironment(env);
    const QString path = buildDir() + u'/' + program;
    if (wrapper.isEmpty())
        process->start(path, arguments);
    else
        process->start(wrapper.first(), wrapper.mid(1) + QStringList{path} + arguments);
    process->waitForStarted(kWaitMs);
    m_started << process;
    return process;
}

QString tst_ProgramRun::startXServer() {
    auto* server = new QProcess(this);
    m_started << server;
    return PrivateXServer::start(*server);
}

int tst_ProgramRun::runToEnd(QProcess& process) {
    if (!process.waitForFinished(kWaitMs))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool tst_ProgramRun::waitUntilLoaded(const QString& profile) {
    const auto loaded = [&] {
        const auto base = RegistryStore::current().value(
            Registry::HKEY_LOCAL_MACHINE, Settings::profileKey(profile), QStringLiteral("Base"));
        return base && readRegistryValue(Settings::profileKey(profile), QStringLiteral("Base"))
                           .toText()
                           .isEmpty();
    };
    if (QTest::qWaitFor(loaded, kWaitMs))
        return true;
    for (QProcess* process : std::as_const(m_started))
        qWarning("linktally %lld said: %s", process->processId(),
                 process->readAllStandardError().constData());
    return false;
}

void tst_ProgramRun::markNotLoaded(const QString& profile) {
    // A Base naming the profile itself changes nothing it reads; the next load empties it.
    writeRegistryValue(Settings::profileKey(profile), QStringLiteral("Base"), Registry::REG_SZ,
                       profile);
}

QString tst_ProgramRun::exportStore() {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    tool.setProcessEnvironment(env);
    tool.start(buildDir() + QStringLiteral("/linktally/registry-tool/linktally-registry"),
               {QStringLiteral("export")});
    tool.waitForFinished(kWaitMs);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void tst_ProgramRun::helpAndVersionOpenNoWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrPart");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: linktally"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "linktally 4.5\n"
                             << "";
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
    if (!stdoutStart.isEmpty())
        QVERIFY(QString::fromUtf8(process->readAllStandardOutput()).startsWith(stdoutStart));
    QVERIFY(QString::fromUtf8(process->readAllStandardError()).contains(stderrPart));
    QVERIFY(!QFile::exists(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
}

// Checked before the toolkit starts, which would abort: one line, status 1,
// nothing written.
void tst_ProgramRun::withoutADisplayItSaysSoAndEnds() {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    process.setProcessEnvironment(env);
    process.start(buildDir() + QStringLiteral("/linktally/app/linktally"),
                  {QStringLiteral("-session"), QStringLiteral("1a2b3c_4d")});
    QCOMPARE(runToEnd(process), 1);
    QCOMPARE(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("linktally: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!QFile::exists(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
}

// A session manager restores the program with -session, and QApplication's
// other options are the user's to give: none is refused or taken for a
// profile's name.
void tst_ProgramRun::sessionManagersOptionsAreAccepted() {
    StoredSettings::writeProfiles({"Home", "Work"});
    auto process = launch({"-session", "1a2b3c_4d", "-style", "Fusion", "Work"});
    QVERIFY(waitUntilLoaded(QStringLiteral("Work")));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(!process->readAllStandardError().contains("unknown option"));
}

void tst_ProgramRun::sessionRestoresTheWindowWhereItWas_data() {
    QTest::addColumn<bool>("savedInTray");
    QTest::newRow("in the tray") << true;
    QTest::newRow("shown") << false;
}

// A session manager restarts the program with the id it saved it under;
// the window comes back hidden in the tray, or shown, as it was.
void tst_ProgramRun::sessionRestoresTheWindowWhereItWas() {
#ifndef HAVE_XCB
    QSKIP("the xcb headers (package libxcb1-dev) are needed to put a tray on the display");
#else
    QFETCH(bool, savedInTray);
    if (const QString missing = PrivateXServer::toolsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString display = startXServer();
    if (display.isEmpty())
        QSKIP("no X server: Xvfb (package xvfb) is needed");
    OwnTray tray(display);
    QVERIFY(tray.owned());
    // Restarted as Qt's session management asks: -session <id>_<key>.
    const QString sessionId = QStringLiteral("10d5a3c4e2f1");
    QVERIFY(SessionState::save(sessionId, savedInTray));

    auto process =
        launch({"-session", sessionId + QStringLiteral("_42")}, QStringLiteral("xcb"), display);
    QVERIFY(waitUntilLoaded());
    const auto shown = [&] {
        return PrivateXServer::isViewable(display, QStringLiteral("Linktally"),
                                          QStringLiteral("linktally"));
    };
    if (savedInTray) {
        QTest::qWait(1500); // time enough for a window to appear
        QVERIFY(!shown());
    } else {
        QVERIFY(QTest::qWaitFor(shown, kWaitMs));
    }
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
#endif
}

void tst_ProgramRun::firstRunWritesTheWholeLayout() {
    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);

    const QString text = exportStore();
    const QString profileKey =
        QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default");
    for (const char* line :
         {"\"NumOfProfiles\"=\"1\"", "\"ProfileName1\"=\"Default\"", "\"Base\"=\"\"",
          "\"Name3\"=\"Weekend\"", "\"Amount5\"=\"0.05\"", "\"Double\"=\"£\"",
          "\"AutoDisconnectTime\"=\"25\"", "\"ConnectionDetectMode\"=\"2\"",
          "\"UnlimitedTime\"=\"-1\"", "\"AlarmSounded\"=\"False\"", "\"LastChargeRate\"=\""})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    for (const char* section :
         {"CumulativeTotal", "Charges", "Alarm", "Log", "Misc", "Country", "TaskBar"})
        QVERIFY2(text.contains(profileKey + u'\\' + QString::fromLatin1(section) + u']',
                               Qt::CaseInsensitive),
                 section);
    QVERIFY(text.contains(profileKey + QStringLiteral("\\ISP Charges]"), Qt::CaseInsensitive));
    // Every setting of the profile, Base included, and the two program values.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^\"[^\"]+\"="),
                                           QRegularExpression::MultilineOption)),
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
    StoredSettings::write("Default", "CumulativeTotal", "Money", "3.5");
    StoredSettings::write("Default", "CumulativeTotal", "Time", "120");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000.75");
    StoredSettings::write("Default", "Alarm", "AlarmSounded", "True");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "99");

    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(process->processId()), signalNumber);
    QCOMPARE(runToEnd(*process), 0);

    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("3.5"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Time"), QStringLiteral("120"));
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
    QVERIFY(lock.hold(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(lock.isHeld()); // it ended while the other program still held the store
    const QString kept = SettingsWriter::keptPath();
    QCOMPARE(QFile::permissions(kept) & 0x0777, QFile::ReadUser | QFile::WriteUser);
    lock.release();
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("True"));

    markNotLoaded();
    auto next = launch({});
    QVERIFY(waitUntilLoaded());
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
    QVERIFY(!QFile::exists(kept));
    ::kill(pid_t(next->processId()), SIGTERM);
    QCOMPARE(runToEnd(*next), 0);
}

// Another program holds the store's write lock as linktally starts with
// settings it has run with before: reading them needs no lock, so the window
// comes up well within the 20 s a write would wait for it, and nothing is
// told as failed.
void tst_ProgramRun::startWhileTheStoreIsBusyShowsTheWindowAtOnce() {
    if (StoreWriteLock::shell().isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    if (const QString missing = PrivateXServer::toolsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString display = startXServer();
    if (display.isEmpty())
        QSKIP("no X server: Xvfb (package xvfb) is needed");
    auto first = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(first->processId()), SIGTERM);
    QCOMPARE(runToEnd(*first), 0);

    StoreWriteLock lock;
    QVERIFY(lock.hold(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
    auto process = launch({}, QStringLiteral("xcb"), display);
    const auto shown = [&] {
        return PrivateXServer::isViewable(display, QStringLiteral("Linktally"),
                                          QStringLiteral("linktally"));
    };
    QVERIFY(QTest::qWaitFor(shown, 10000));
    QVERIFY(lock.isHeld());
    const QByteArray told = process->readAllStandardError();
    QVERIFY2(!told.contains("settings store"), told.constData());
    QVERIFY2(!told.contains("Error"), told.constData());
    lock.release();
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
}

void tst_ProgramRun::terminationEndsAndLogsATimedConnection() {
#ifndef FAKE_PPPD
    QSKIP("the stand-in pppd is not built");
#else
    if (!PppLineSource().snapshot().connections.isEmpty())
        QSKIP("a pppd is already running on this machine; this test needs the line to itself");
    QProcess pppd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QStringLiteral("60000")); // dials until hung up
    pppd.setProcessEnvironment(env);
    const auto endPppd = qScopeGuard([&] {
        pppd.terminate();
        pppd.waitForFinished(kWaitMs);
    });
    // Timing starts while dialling.
    StoredSettings::write("Default", "Misc", "ConnectionDetectMode", "1");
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
    QVERIFY(NumberText::parseStoredNumber(
                StoredSettings::read("Default", "CumulativeTotal", "Time")) > 100);
#endif
}

// What is open when the signal comes.
enum class OpenAtSignal {
    Nothing,       // a connection is timed; the comment box is asked for by the end itself
    CommentBox,    // the line dropped and the comment box is asking
    CloseQuestion, // the user clicked the window's close box
    Alarm,         // the plain alarm window
    Countdown,     // the alarm window that counts down to the hang-up
    RateChangeQuestion,
};

void tst_ProgramRun::signalWithAPromptOpenEndsAndSavesAtOnce_data() {
    QTest::addColumn<OpenAtSignal>("open");
    QTest::addColumn<QString>("promptText");   // printed as the prompt opens
    QTest::addColumn<QStringList>("settings"); // section, name, value, ...
    QTest::addColumn<bool>(
        "connection"); // timed on a line of its own (else the line is not watched)
    const QStringList comments{"Log", "Comments", "-1"};
    const QStringList lineNotWatched{"Misc", "Auto", "0"};
    const QStringList alarmAfterASecond{"Alarm", "Alarm", "2",     "Alarm", "time",
                                        "1",     "Alarm", "Total", "2"};
    QTest::newRow("comment box, asked by the end")
        << OpenAtSignal::Nothing << QString() << comments << true;
    QTest::newRow("comment box, open")
        << OpenAtSignal::CommentBox << "What comments would you like to add to the log" << comments
        << true;
    QTest::newRow("close question")
        << OpenAtSignal::CloseQuestion << "Close Linktally?" << lineNotWatched << false;
    QTest::newRow("alarm window") << OpenAtSignal::Alarm << "You have spent longer than 00:00:01"
                                  << alarmAfterASecond + QStringList{"Alarm", "AutoDisconnect", "0"}
                                  << true;
    QTest::newRow("countdown window")
        << OpenAtSignal::Countdown << "You have spent longer than 00:00:01"
        << alarmAfterASecond +
               QStringList{"Alarm", "AutoDisconnect", "-1", "Alarm", "AutoDisconnectTime", "60"}
        << true;
    QTest::newRow("rate-change question")
        << OpenAtSignal::RateChangeQuestion
        << "Do you want to change to the \"Daytime\" charge rate?"
        << lineNotWatched + QStringList{"Charges", "AskBeforeChanging", "-1"} << false;
}

// Whatever a person is being asked when a termination signal comes, the
// program closes it as dismissed, ends and logs the connection, saves the
// totals, frees the lock and exits at once: a desktop ending its session
// sends SIGKILL after a few seconds.
void tst_ProgramRun::signalWithAPromptOpenEndsAndSavesAtOnce() {
    QFETCH(OpenAtSignal, open);
    QFETCH(QString, promptText);
    QFETCH(QStringList, settings);
    QFETCH(bool, connection);
    constexpr int kEndsWithinMs =
        3000; // about the grace a desktop gives, with room for a busy machine

    QString display;
    if (open == OpenAtSignal::CloseQuestion) {
#ifndef HAVE_XCB
        QSKIP("the xcb headers (package libxcb1-dev) are needed to click a window's close box");
#endif
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QSKIP("xwininfo (package x11-utils) is needed to find the window");
        display = startXServer();
        if (display.isEmpty())
            QSKIP("no X server: Xvfb (package xvfb) is needed");
    }
    if (connection && !OwnLine::unavailable().isEmpty())
        QSKIP(qPrintable(OwnLine::unavailable()));
    if (open == OpenAtSignal::RateChangeQuestion) {
        if (hourOfDayIn(60) < hourOfDayIn(0))
            QSKIP("the rate rules of this test can't span midnight");
        // "Daytime" applies from a few seconds after the start, "Evening" until then.
        settings << QStringList{
            "Charges", "FromDay1",    "1",
            "Charges", "ToDay1",      "7",
            "Charges", "AfterHour1",  NumberText::defaultNumberText(hourOfDayIn(4)),
            "Charges", "BeforeHour1", "24",
            "Charges", "FromDay2",    "1",
            "Charges", "ToDay2",      "7",
            "Charges", "AfterHour2",  "0",
            "Charges", "BeforeHour2", "0"};
    }
    for (qsizetype i = 0; i + 2 < settings.size(); i += 3)
        StoredSettings::write("Default", settings[i], settings[i + 1], settings[i + 2]);
    StoredSettings::write("Default", "Misc", "ConnectionDetectMode", "1"); // timed from the dial
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000.75");

    // Real windows that wait for a person; each prompt's text goes to stderr as it opens.
    QProcessEnvironment env;
    env.insert(QStringLiteral("LINKTALLY_TELL_PROMPTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QString());
    // Written back while timed, so the test sees the timing begin.
    env.insert(QStringLiteral("LINKTALLY_TOTALS_WRITEBACK_S"), QStringLiteral("1"));
    OwnLine line;
    QProcess* process =
        launch({}, display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"), display,
               connection ? OwnLine::wrapper() : QStringList{}, env);
    const pid_t linktally =
        connection ? waitForChildOf(process->processId()) : pid_t(process->processId());
    QVERIFY(linktally != 0);
    QVERIFY(waitUntilLoaded());
    if (connection) {
        QVERIFY(line.dial(linktally, 200));
        QVERIFY(line.waitUntilConnected());
        QVERIFY2(QTest::qWaitFor([] { return storedTime() > 100; }, kWaitMs),
                 "the connection is not timed");
    }
    if (open == OpenAtSignal::CommentBox)
        line.hangUp();
    QByteArray said;
    const auto promptOpenWithin = [&](int ms) {
        return QTest::qWaitFor(
            [&] { return (said += process->readAllStandardError()).contains(promptText.toUtf8()); },
            ms);
    };
    if (open == OpenAtSignal::CloseQuestion) {
        // Until the window is up on the X server the request may go unseen.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return askWindowToClose(display, QStringLiteral("Linktally")) &&
                                promptOpenWithin(500);
                     },
                     kWaitMs),
                 said.constData());
    }
    if (!promptText.isEmpty())
        QVERIFY2(promptOpenWithin(kWaitMs), said.constData());

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(linktally, SIGTERM);
    const bool ended = process->waitForFinished(kEndsWithinMs);
    said += process->readAllStandardError();
    QVERIFY2(ended, qPrintable(QStringLiteral("still running %1 ms after SIGTERM; it said: %2")
                                   .arg(sinceSignal.elapsed())
                                   .arg(QString::fromUtf8(said))));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);

    // The exit's save ran: the last reset is stored as a whole day.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    QFile log(m_folder->file(QStringLiteral("log.dat")));
    if (connection) {
        QVERIFY2(log.open(QIODevice::ReadOnly), "no record logged");
        const QList<QByteArray> lines = log.readAll().split('\n');
        QCOMPARE(lines.size(), 11); // one ten-line record
        QCOMPARE(lines.first(), QByteArray("\"LINKTALLY\"\r"));
        QVERIFY2(lines.contains("\"myisp\"\r"), lines.join('\n').constData());
        QCOMPARE(lines.at(9), QByteArray("\"\"\r")); // the comment: nothing was typed
        // The whole connection, to its end, is in the totals.
        const double duration =
            NumberText::parseStoredNumber(QString::fromLatin1(lines.at(4).trimmed()));
        QVERIFY(duration > 0);
        QVERIFY2(
            qAbs(storedTime() - 100 - duration) < 1e-5,
            qPrintable(QStringLiteral("%1 s stored, %2 s logged").arg(storedTime()).arg(duration)));
    } else {
        QVERIFY(!log.exists());
    }
    SingleInstance next;
    QVERIFY2(next.tryAcquire() == SingleInstance::Claim::Ours,
             "the single-instance lock is still held");
}

// A second start (from the menu, with or without words) asks the running
// copy to show its window and ends quietly; only a copy that can't be asked
// is told of. The restart word still waits for the lock.
void tst_ProgramRun::secondStartBringsTheRunningCopyForward() {
    auto first = launch({});
    QVERIFY(waitUntilLoaded());

    for (const QStringList& arguments :
         {QStringList{}, QStringList{"Default"}, QStringList{"fvhebeklghufsbhftvgpzlcv"}}) {
        auto second = launch(arguments);
        QCOMPARE(runToEnd(*second), 0);
        QVERIFY(!second->readAllStandardError().contains("already running"));
    }
    QCOMPARE(first->state(), QProcess::Running);

    markNotLoaded();
    auto restarted = launch({CommandLine::kRestartToken});
    QVERIFY(waitUntilLoaded());
    QCOMPARE(restarted->state(), QProcess::Running);

    // Once the old copy has gone, the restarted one holds the lock.
    ::kill(pid_t(first->processId()), SIGTERM);
    QCOMPARE(runToEnd(*first), 0);
    QTest::qWait(1200);
    auto third = launch({});
    QCOMPARE(runToEnd(*third), 0);

    // Its request pipe gone, the running copy can't be asked.
    QVERIFY(QFile::remove(m_folder->file(QString::fromLatin1(SingleInstance::kShowPipeName))));
    auto fourth = launch({});
    QCOMPARE(runToEnd(*fourth), 1);
    QVERIFY(fourth->readAllStandardError().contains(
        "Linktally is already running for this user, but it did not answer"));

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
    QVERIFY(next->readAllStandardError().isEmpty() ||
            !next->readAllStandardError().contains("already running"));
}

void tst_ProgramRun::lockFileLeftBehindNeverBlocks_data() {
    QTest::addColumn<QByteArray>("content"); // PID stands for a live process named linktally
    QTest::newRow("empty (a power cut)") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x00\xff\x13garbage\n\n", 13);
    QTest::newRow("recorded in a sandbox") << QByteArray("2\nlinktally\nsandbox\n");
    // The pid a copy had in its own pid namespace, now another live process
    // of that name.
    QTest::newRow("pid of another namespace")
        << "PID\nlinktally\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// Whatever a lock file holds, only a running copy blocks a start.
void tst_ProgramRun::lockFileLeftBehindNeverBlocks() {
    QFETCH(QByteArray, content);
    if (content.startsWith("PID")) {
        const QString sleeper = m_folder->file(QStringLiteral("bin/linktally"));
        QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleeper));
        auto* other = new QProcess(this);
        m_started << other;
        other->start(sleeper, {QStringLiteral("60")});
        QVERIFY(other->waitForStarted(kWaitMs));
        content.replace("PID", QByteArray::number(other->processId()));
    }
    QFile lock(m_folder->file(QStringLiteral("linktally.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();

    auto process = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(!process->readAllStandardError().contains("already running"));
}

void tst_ProgramRun::readOnlyDataFolderIsToldAsSuch() {
    if (::geteuid() != 0)
        QSKIP("a read-only bind mount as the data folder needs root");
    auto first = launch({});
    QVERIFY(waitUntilLoaded());
    ::kill(pid_t(first->processId()), SIGTERM);
    QCOMPARE(runToEnd(*first), 0);

    const QString folder = m_folder->path();
    MountOver readOnly(folder, QFile::encodeName(folder).constData(), nullptr, MS_BIND, nullptr);
    if (!readOnly.mounted() || !readOnly.makeReadOnly())
        QSKIP("can't make a read-only bind mount here");
    auto process = launch({});
    QCOMPARE(runToEnd(*process), 1);
    const QString said = QString::fromUtf8(process->readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("The data folder %1 is read-only.").arg(folder)) &&
                 said.contains(QStringLiteral("must write its settings and its log")) &&
                 !said.contains(u"already running"),
             qPrintable(said));
}

void tst_ProgramRun::commandLineWordSelectsTheProfile() {
    StoredSettings::writeProfiles({"Home", "Work"});
    auto process = launch({"wORk"});
    QVERIFY(waitUntilLoaded(QStringLiteral("Work")));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
    QVERIFY(!StoredSettings::read("Work", "Misc", "LastChargeRate").isEmpty());
    QVERIFY(!RegistryStore::current().keyExists(Registry::HKEY_LOCAL_MACHINE,
                                                Settings::profileKey(QStringLiteral("Home"))));
}

void tst_ProgramRun::profileStartingWithADashAfterDoubleDash() {
    StoredSettings::writeProfiles({"Home", "-x"});
    auto process = launch({"--", "-x"});
    QVERIFY(waitUntilLoaded(QStringLiteral("-x")));
    ::kill(pid_t(process->processId()), SIGTERM);
    QCOMPARE(runToEnd(*process), 0);
}

void tst_ProgramRun::damagedStoreIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<int>("damagedFrom"); // -1: the file is all garbage
    QTest::newRow("not a database")
        << QByteArray("SQLite format 3") + QByteArray(4096, '\x5a') << -1;
    QTest::newRow("damaged pages") << QByteArray(20 * 4096, '\xa5') << 3 * 4096;
}

void tst_ProgramRun::damagedStoreIsLeftAlone() {
    QFETCH(QByteArray, garbage);
    QFETCH(int, damagedFrom);
    const QString path = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    if (damagedFrom >= 0) {
        // A database of many pages, some of them overwritten: SQLite finds
        // an error on each.
        const QString built = m_folder->file(QStringLiteral("built.db"));
        const QByteArray pages = databaseFile(
            built, "PRAGMA page_size=4096; CREATE TABLE t(a TEXT); "
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                   "INSERT INTO t SELECT printf('%0500d', x) FROM c");
        QVERIFY(!pages.isEmpty());
        garbage = pages.left(damagedFrom) + garbage + pages.mid(damagedFrom + garbage.size());
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    auto process = launch({});
    QCOMPARE(runToEnd(*process), 1);
    const QString said = QString::fromUtf8(process->readAllStandardError());
    QVERIFY(said.contains(path));
    // The message box gets a few words; what SQLite found goes to standard error.
    const QString message = said.section(QStringLiteral("is damaged"), 1).section(u'\n', 0, 0);
    QVERIFY2(message.endsWith(QStringLiteral("Linktally will now close.")), qPrintable(said));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) ||
            QFileInfo(path + QStringLiteral("-wal")).size() == 0);
}

void tst_ProgramRun::anotherProgramsDatabaseIsLeftAlone_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("linktally") << "linktally/app/linktally" << QStringList{};
    QTest::newRow("linktally-registry")
        << "linktally/registry-tool/linktally-registry" << QStringList{"export"};
    QTest::newRow("tallyscope") << "tallyscope/app/tallyscope" << QStringList{"--export", "-"};
}

// Another program's SQLite database where the settings store belongs is
// named and never changed, by every program that opens the store.
void tst_ProgramRun::anotherProgramsDatabaseIsLeftAlone() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const QString path = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    const QByteArray before =
        databaseFile(path, "CREATE TABLE bookmarks(id INTEGER PRIMARY KEY, url TEXT); "
                           "INSERT INTO bookmarks(url) VALUES('https://example.org/')");
    QVERIFY(!before.isEmpty());

    auto process = launchProgram(program, arguments);
    QCOMPARE(runToEnd(*process), 1);
    const QString said = QString::fromUtf8(process->readAllStandardError());
    QVERIFY2(
        said.contains(QStringLiteral("The file %1 is not a Linktally settings store").arg(path)),
        qPrintable(said));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// On a real desktop a window's caption is its own text, with nothing of the
// program's name added to it.
void tst_ProgramRun::captionOnTheDesktopIsTheWindowsOwn() {
    if (const QString missing = PrivateXServer::toolsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString display = startXServer();
    if (display.isEmpty())
        QSKIP("no X server: Xvfb (package xvfb) is needed");
    StoredSettings::writeProfiles({"Home", "Work"});
    auto process = launch({}, QStringLiteral("xcb"), display);
    const QString chooser = QStringLiteral("Linktally - Select Profile");
    QString caption;
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return !(caption = PrivateXServer::desktopCaption(display, chooser)).isEmpty(); },
            kWaitMs),
        "the profile chooser did not open");
    QCOMPARE(caption, chooser);
    ::kill(pid_t(process->processId()), SIGTERM);
    QVERIFY(runToEnd(*process) != -1);
}

QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_programrun.moc"
