// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "ProfileChoice.h"
#include "ProfileSettings.h"
#include "ProfileSettingsLoader.h"
#include "ProgramOptions.h"
#include "RegistryTypes.h"
#include "RestartProgram.h"
#include "SessionState.h"
#include "Settings.h"
#include "SettingsPaths.h"
#include "SettingsWriter.h"
#include "SingleInstance.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"
#include "TerminationSignals.h"
#include "UnloadSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using Action = ProgramOptions::Action;

class tst_Startup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandLineWords_data();
    void commandLineWords();
    void restartToken_data();
    void restartToken();
    void profileByWord_data();
    void profileByWord();
    void programOptions_data();
    void programOptions();
    void secondLockInTheSameFolderIsRefused();
    void sessionStateIsKeptPerSession_data();
    void sessionStateIsKeptPerSession();
    void terminationSignalsArriveThroughTheEventLoop_data();
    void terminationSignalsArriveThroughTheEventLoop();
    void unloadWritesTotalsInTheirStoredForms();
    void unloadKeepsWhatAnUnwritableStoreRefuses();
    void restartOfAMissingProgramIsError53();
};

void tst_Startup::commandLineWords_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    // The returned list always begins with an empty entry, so the words start at index 1; an empty
    // or blank line gives only that entry.
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("blanks only") << " \t " << QStringList{""};
    QTest::newRow("blanks and tabs") << "  Home\t\tWork  x" << QStringList{"", "Home", "Work", "x"};
    // Quotes are ordinary characters: a quoted name with a blank splits into two words that keep
    // their quotes.
    QTest::newRow("no quoting") << "\"My Profile\"" << QStringList{"", "\"My", "Profile\""};
    // Only the first ten words are kept, so 11 and 12 are dropped.
    QTest::newRow("more than ten words")
        << "1 2 3 4 5 6 7 8 9 10 11 12"
        << QStringList{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
}

void tst_Startup::commandLineWords() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(CommandLine::getCommandLineArgs(line), words);
}

void tst_Startup::restartToken_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("restart");
    // Only the exact upper-case token as the first word marks a restart; further words do not
    // change that.
    QTest::newRow("token") << "FVHEBEKLGHUFSBHFTVGPZLCV" << true;
    QTest::newRow("token and more") << "FVHEBEKLGHUFSBHFTVGPZLCV Home" << true;
    QTest::newRow("lower case") << "fvhebeklghufsbhftvgpzlcv" << false;
    QTest::newRow("second word") << "Home FVHEBEKLGHUFSBHFTVGPZLCV" << false;
    QTest::newRow("no words") << "" << false;
}

void tst_Startup::restartToken() {
    QFETCH(QString, line);
    QFETCH(bool, restart);
    QCOMPARE(CommandLine::isRestart(CommandLine::getCommandLineArgs(line)), restart);
}

void tst_Startup::profileByWord_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<int>("index");
    // The indexes returned are 1-based positions in this list, and 0 means no profile was named.
    const QStringList profiles{"Home", " Work ", "My ISP", "home"};
    // Names are compared ignoring letter case and the blanks around a stored name, so WORK and
    // work both find " Work " at 2.
    QTest::newRow("other letter case") << "WORK" << profiles << 2;
    QTest::newRow("stored name with blanks") << "work" << profiles << 2;
    // Home and home are equal under that comparison, and the earlier one, at 1, is taken.
    QTest::newRow("first profile wins among equal names") << "HOME" << profiles << 1;
    // Words are tried in order and the first that names a profile decides: nothing names none,
    // work names 2, and home is never reached.
    QTest::newRow("first word wins") << "nothing work home" << profiles << 2;
    // The line splits into My and ISP, neither of which is a whole profile name.
    QTest::newRow("a name with a space can't be named") << "My ISP" << profiles << 0;
    QTest::newRow("no word") << "" << profiles << 0;
    QTest::newRow("the restart token names none") << "FVHEBEKLGHUFSBHFTVGPZLCV" << profiles << 0;
}

void tst_Startup::profileByWord() {
    QFETCH(QString, line);
    QFETCH(QStringList, profiles);
    QFETCH(int, index);
    QCOMPARE(profileNamedOnCommandLine(CommandLine::getCommandLineArgs(line), profiles), index);
}

void tst_Startup::programOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("detail"); // the command line of a run, the error of a bad line
    QTest::newRow("none") << QStringList{} << Action::Run << "";
    QTest::newRow("profile words") << QStringList{"Home", "x"} << Action::Run << "Home x";
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << "";
    // A help option asks for help even after a word or beside an unknown option.
    QTest::newRow("help after a word") << QStringList{"Home", "-h"} << Action::Help << "";
    QTest::newRow("help beside an unknown option")
        << QStringList{"--verbose", "--help"} << Action::Help << "";
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << "";
    // An unknown option with no help option present is an error that names it.
    QTest::newRow("unknown option")
        << QStringList{"Home", "--verbose"} << Action::BadArguments << "unknown option --verbose";
    // Single-dash letters are not combined, so -hv is one unknown option.
    QTest::newRow("no compact options")
        << QStringList{"-hv"} << Action::BadArguments << "unknown option -hv";
    // A value attached to a flag is ignored.
    QTest::newRow("value on a flag") << QStringList{"--help=x"} << Action::Help << "";
    // After --, every word is a profile word even if it looks like an option; options before --
    // still take effect.
    QTest::newRow("profile after --") << QStringList{"--", "-x"} << Action::Run << "-x";
    QTest::newRow("option words after --")
        << QStringList{"Home", "--", "--help", "-h"} << Action::Run << "Home --help -h";
    QTest::newRow("option before --")
        << QStringList{"--version", "--", "-x"} << Action::Version << "";
    QTest::newRow("restart token")
        << QStringList{"FVHEBEKLGHUFSBHFTVGPZLCV"} << Action::Run << "FVHEBEKLGHUFSBHFTVGPZLCV";
    // What a session manager and QApplication take are no profile words.
    QTest::newRow("restored by the session")
        << QStringList{"-session", "1a2b3c_4d", "Home"} << Action::Run << "Home";
    // The toolkit's own options, with the values some of them take, are dropped from the profile
    // words.
    QTest::newRow("toolkit options")
        << QStringList{"-platform", "offscreen", "-style=Fusion", "-reverse"} << Action::Run << "";
    QTest::newRow("status of a profile")
        << QStringList{"--status", "Home"} << Action::Status << "Home";
    // --json is accepted only together with --status.
    QTest::newRow("status as JSON") << QStringList{"--json", "--status"} << Action::Status << "";
    QTest::newRow("json alone") << QStringList{"--json"} << Action::BadArguments
                                << "--json goes with --status";
}

void tst_Startup::programOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, detail);
    const ProgramOptions options = ProgramOptions::parse(arguments);
    QCOMPARE(options.action, action);
    // commandLine is checked only for the actions that carry one, and the error only for a bad
    // line.
    if (action == Action::Run || action == Action::Status)
        QCOMPARE(options.commandLine, detail);
    if (action == Action::BadArguments)
        QCOMPARE(options.error, detail);
}

void tst_Startup::sessionStateIsKeptPerSession_data() {
    QTest::addColumn<QString>("sessionId");
    QTest::newRow("plain") << "10d2c3e4f5a6b7c8";
    QTest::newRow("a path") << "../../autostart/x";
    QTest::newRow("a dot file") << ".profile";
}

// Whatever the id, the state is a private file of the data folder, each
// session's its own; what can't be read restores nothing.
void tst_Startup::sessionStateIsKeptPerSession() {
    QFETCH(QString, sessionId);
    TempDataFolder folder;
    // Before anything is saved, nothing is restored.
    QCOMPARE(SessionState::restoredInTray(sessionId), std::nullopt);

    QVERIFY(SessionState::save(sessionId, true));
    // A second session's save must not disturb the first's, and each reads back its own value.
    QVERIFY(SessionState::save(QStringLiteral("other"), false));
    QCOMPARE(SessionState::restoredInTray(sessionId), std::optional<bool>(true));
    QCOMPARE(SessionState::restoredInTray(QStringLiteral("other")), std::optional<bool>(false));
    const QFileInfo file(SessionState::filePath(sessionId));
    // Even an id with .. parts or a leading dot gives a file directly in the data folder, not
    // hidden and not readable by group or others.
    QCOMPARE(file.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY(!file.fileName().startsWith(u'.'));
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QFile damaged(file.filePath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // A truncated file restores nothing rather than a partial value.
    damaged.write("tr");
    damaged.close();
    QCOMPARE(SessionState::restoredInTray(sessionId), std::nullopt);
}

// Two claims from one process in the same folder: the first gets the lock, the second is told
// another holds it, and the lock file lies in the data folder.
void tst_Startup::secondLockInTheSameFolderIsRefused() {
    TempDataFolder folder;
    SingleInstance first;
    QCOMPARE(first.tryAcquire(), SingleInstance::Claim::Ours);
    SingleInstance second;
    QCOMPARE(second.tryAcquire(), SingleInstance::Claim::HeldByOther);
    QVERIFY(QFile::exists(folder.file(QString::fromLatin1(SingleInstance::kLockFileName))));
}

void tst_Startup::terminationSignalsArriveThroughTheEventLoop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_Startup::terminationSignalsArriveThroughTheEventLoop() {
    QFETCH(int, signalNumber);
    TerminationSignals signalsToEnd;
    QVERIFY(signalsToEnd.isActive());
    QSignalSpy spy(&signalsToEnd, &TerminationSignals::terminationRequested);
    ::raise(signalNumber);
    QVERIFY(spy.isEmpty()); // nothing runs inside the handler itself
    // The signal is emitted only once the event loop runs, which spy.wait allows for up to two
    // seconds; its argument is the signal number.
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.first().first().toInt(), signalNumber);
}

// Saving at exit writes the totals and the current rate in the forms a load reads back.
void tst_Startup::unloadWritesTotalsInTheirStoredForms() {
    TempDataFolder folder;
    Settings settings(QStringLiteral("Default"));
    ProfileSettings profile;
    profile.cumulativeLastReset = 45000.75;
    profile.alarmSounded = true;
    profile.freeTimeLeft = 600;
    profile.cumulativeMoney = 12.5;
    profile.cumulativeTime = 3661;

    SettingsWriter writer(settings, [] { return 0.0; });
    QVERIFY(UnloadSave::saveAtExit(writer, profile, 3).ok());

    QCOMPARE(StoredSettings::read("Default", "Misc", "LastChargeRate"), QStringLiteral("3"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Time"), QStringLiteral("3661"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("12.5"));
    // The stored day 45000.75 is written as 45001, rounded to a whole day.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    // Written as "ISP charges"/"freetimeleft", read back under the load's spelling.
    QCOMPARE(StoredSettings::read("Default", "ISP Charges", "FreeTimeLeft"), QStringLiteral("600"));
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("True"));

    profile.alarmSounded = false;
    QVERIFY(UnloadSave::saveAtExit(writer, profile, 3).ok());
    // A second save rewrites the flag as False, so the word form follows the value each time.
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
}

// What the store refuses at exit is kept beside it, privately, for the next
// start (tst_totalswriteback, tst_programrun), which reads it from there
// while the store still refuses it.
void tst_Startup::unloadKeepsWhatAnUnwritableStoreRefuses() {
    TempDataFolder folder;
    Settings settings(QStringLiteral("Default"));
    settings.saveProfileSetting(QStringLiteral("CumulativeTotal"), QStringLiteral("Money"),
                                QStringLiteral("1"));
    ProfileSettings profile;
    profile.cumulativeMoney = 99;
    // With the store made read-only through this variable, the save fails once, keeps the totals
    // in a separate file and names that file in the error.
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    SettingsWriter writer(settings, [] { return 0.0; });
    const LoadReport report = UnloadSave::saveAtExit(writer, profile, 2);
    QCOMPARE(report.errorCount, 1);
    QCOMPARE(report.firstNumber, 26001);
    QVERIFY2(report.firstDescription.contains(SettingsWriter::keptPath()),
             qPrintable(report.firstDescription));
    // The store still holds its old 1; the 99 exists only in the kept file.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("1"));
    // 0x0777 masks the owner, group and other permission bits, and only owner read and write may
    // be set.
    QCOMPARE(QFile::permissions(SettingsWriter::keptPath()) & 0x0777,
             QFile::ReadUser | QFile::WriteUser);

    // A start while the store still can't take them goes on from them.
    ProfileSettings loaded;
    // A load while the store still refuses writes takes the total from the kept file and names it
    // in the report, leaving both the store and the kept file as they were.
    const LoadReport load = ProfileSettingsLoader(settings, 45000).load(loaded);
    qunsetenv("LINKTALLY_REGISTRY_READONLY");
    QVERIFY2(load.firstDescription.contains(SettingsWriter::keptPath()),
             qPrintable(load.firstDescription));
    QCOMPARE(loaded.cumulativeMoney, 99.0);
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("1"));
    QVERIFY(QFile::exists(SettingsWriter::keptPath()));
}

void tst_Startup::restartOfAMissingProgramIsError53() {
    // A program path that does not exist gives 53; a program that starts gives 0.
    QCOMPARE(startNewCopy(QStringLiteral("/nonexistent/linktally")), 53);
    QCOMPARE(startNewCopy(QStringLiteral("/bin/true")), 0);
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
