// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppState.h"
#include "ProfileWorkingCopy.h"
#include "ReadOnlyStore.h"
#include "RegistryError.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "RegistryValues.h"
#include "Settings.h"
#include "SettingsPaths.h"
#include "StartWithDesktop.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Reads a value under the program key as text. newProfileWritesBaseOfTheSelectedRow expects an
// empty QString here for a value that was never written, so this helper can't tell an absent value
// from an empty one; storedText keeps that difference.
QString programValue(const QString& name) {
    return readRegistryValue(SettingsPaths::programKey(), name).toText();
}

// The stored text of a value; nothing when the value does not exist.
std::optional<QString> storedText(qint32 root, const QString& key, const QString& name) {
    // Asks the store that is current at call time, so the read sees whatever data folder init set
    // up for this test.
    const auto stored = RegistryStore::current().value(root, key, name);
    if (!stored)
        return std::nullopt;
    // The stored type picks the decoding before the text is taken.
    return RegistryValues::decode(stored->type, stored->data).toText();
}

// The optional lets tests tell an emptied autostart value (after set(false)) from one never
// written (after a refused write).
std::optional<QString> runValue() {
    return storedText(Registry::HKEY_CURRENT_USER, SettingsPaths::runKey(),
                      SettingsPaths::runValueName());
}

// A file that can't be opened gives empty bytes, so the contains() checks fail and print the text
// instead of aborting.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Profiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newNameCheck_data();
    void newNameCheck();
    void newProfileWritesBaseOfTheSelectedRow_data();
    void newProfileWritesBaseOfTheSelectedRow();
    void nameOfOtherLetterCaseLeavesTheSharedKeyAlone();
    void failedBaseWriteLeavesTheCopyUnchanged();
    void deleteCheck_data();
    void deleteCheck();
    void commitKeepsProfileIndexOnTheProfileInUse();

    void startWithDesktopOnAndOff();
    void startWithDesktopReadsTrimmedValue();
    void autostartEntryNamesTheProgramItRuns_data();
    void autostartEntryNamesTheProgramItRuns();
    void startWithDesktopUnwritableStoreLeavesTheEntry();
    void autostartFolderFromEnvironment_data();
    void autostartFolderFromEnvironment();
    void execValueQuotesAndEscapes_data();
    void execValueQuotesAndEscapes();

private:
    // A fresh data folder per test, so profile keys and run values from one test never reach the
    // next.
    std::unique_ptr<TempDataFolder> m_folder;
    // A fresh config home per test; the autostart entry is written inside it.
    std::unique_ptr<QTemporaryDir> m_config;
};

// QTest calls this before every test function and every data row, so each row starts from an empty
// store and folder.
void tst_Profiles::init() {
    m_folder = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    // Pointing XDG_CONFIG_HOME here is what makes autostartFilePath resolve into m_config, as
    // startWithDesktopOnAndOff checks.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void tst_Profiles::cleanup() {
    // The variable is unset before its folder goes, so no later path resolves into a deleted
    // directory.
    qunsetenv("XDG_CONFIG_HOME");
    m_config.reset();
    m_folder.reset();
}

void tst_Profiles::newNameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    using P = ProfileWorkingCopy::NameProblem;
    // Only an exact match with an existing name counts as a duplicate. "home" passes beside
    // "Home", and a backslash is not rejected.
    QTest::newRow("empty") << "" << int(P::Empty);
    QTest::newRow("same name") << "Home" << int(P::Duplicate);
    QTest::newRow("other letter case") << "home" << int(P::None);
    QTest::newRow("new name") << "Work" << int(P::None);
    QTest::newRow("backslash") << "Work\\Mobile" << int(P::None);
}

void tst_Profiles::newNameCheck() {
    QFETCH(QString, name);
    QFETCH(int, problem);
    // Positions are 1-based: here position 1 is Default and is in use.
    const ProfileWorkingCopy copy({QStringLiteral("Default"), QStringLiteral("Home")}, 1);
    QCOMPARE(int(copy.checkNewName(name)), problem);
}

void tst_Profiles::newProfileWritesBaseOfTheSelectedRow_data() {
    QTest::addColumn<int>("baseIndex");
    QTest::addColumn<QString>("base");
    // Base index 0 stands for no selected row and writes an empty Base. Indexes 1 and 2 name the
    // first and second profile.
    QTest::newRow("nothing selected") << 0 << "";
    QTest::newRow("first") << 1 << "Default";
    QTest::newRow("second") << 2 << "Home";
}

void tst_Profiles::newProfileWritesBaseOfTheSelectedRow() {
    QFETCH(int, baseIndex);
    QFETCH(QString, base);
    ProfileWorkingCopy copy({QStringLiteral("Default"), QStringLiteral("Home")}, 1);
    // addProfile writes Base to the store at once, before any commit.
    copy.addProfile(QStringLiteral("Work"), baseIndex);

    QCOMPARE(copy.count(), 3);
    // Position 0 holds an empty entry, so the names start at position 1.
    QCOMPARE(copy.namesByPosition(), (QStringList{"", "Default", "Home", "Work"}));
    QCOMPARE(storedText(Registry::HKEY_LOCAL_MACHINE, Settings::profileKey(QStringLiteral("Work")),
                        QStringLiteral("Base")),
             std::optional<QString>(base));
    // The list itself is only stored when the options dialog commits it.
    QCOMPARE(programValue(QStringLiteral("NumOfProfiles")), QString());
}

void tst_Profiles::nameOfOtherLetterCaseLeavesTheSharedKeyAlone() {
    ProfileWorkingCopy copy({QStringLiteral("Default"), QStringLiteral("Work")}, 1);
    // Base index 2 is Work. DEFAULT differs from Default only in letter case, so it is added as a
    // new name.
    copy.addProfile(QStringLiteral("DEFAULT"), 2);
    QCOMPARE(copy.names(), (QStringList{"Default", "Work", "DEFAULT"}));
    // Default's key gets no Base, so its next load keeps its own settings.
    QCOMPARE(storedText(Registry::HKEY_LOCAL_MACHINE,
                        Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base")),
             std::nullopt);
}

void tst_Profiles::failedBaseWriteLeavesTheCopyUnchanged() {
    // The store must exist before it can refuse the write.
    StoredSettings::writeProfiles({QStringLiteral("Default")}); // the store exists
    ProfileWorkingCopy copy({QStringLiteral("Default")}, 1);
    {
        // The scope limits the refusal to the addProfile call; the store is writable again for the
        // checks below.
        ReadOnlyStore readOnly;
        QVERIFY_THROWS_EXCEPTION(RegistryError, copy.addProfile(QStringLiteral("Work"), 1));
    }
    // After the throw the copy still holds one name, so a failed base write leaves no new row
    // behind.
    QCOMPARE(copy.count(), 1);
    QCOMPARE(copy.names(), QStringList{QStringLiteral("Default")});
}

void tst_Profiles::deleteCheck_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("inUse");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("check");
    using D = ProfileWorkingCopy::DeleteCheck;
    const QStringList three{"A", "B", "C"};
    // Position 0 means no row is selected.
    QTest::newRow("nothing selected") << three << 1 << 0 << int(D::NothingToDo);
    QTest::newRow("last profile left") << QStringList{"A"} << 0 << 1 << int(D::NothingToDo);
    // Deleting the position that is in use is refused.
    QTest::newRow("profile in use") << three << 2 << 2 << int(D::ProfileInUse);
    QTest::newRow("another profile") << three << 2 << 3 << int(D::Allowed);
    // Position 4 lies beyond three names.
    QTest::newRow("beyond the list") << three << 2 << 4 << int(D::NothingToDo);
}

void tst_Profiles::deleteCheck() {
    QFETCH(QStringList, names);
    QFETCH(int, inUse);
    QFETCH(int, position);
    QFETCH(int, check);
    ProfileWorkingCopy copy(names, inUse);
    QCOMPARE(int(copy.checkDelete(position)), check);
    // removeProfile runs for every row whatever the check said. The count drops by one only for
    // Allowed: in the "profile in use" row, three names stay three. So removeProfile itself must
    // skip positions that checkDelete rejects.
    copy.removeProfile(position);
    QCOMPARE(copy.count(),
             int(names.size()) - (check == int(ProfileWorkingCopy::DeleteCheck::Allowed) ? 1 : 0));
}

void tst_Profiles::commitKeepsProfileIndexOnTheProfileInUse() {
    // The store must hold a profile list before commit rewrites it.
    StoredSettings::writeProfiles({"A", "B", "C"});
    AppState state;
    state.profileNames = {"A", "B", "C"};
    state.profileCount = 3;
    // Profile C, at position 3, is in use.
    state.selectProfile(3);

    ProfileWorkingCopy copy(state.profileNames, state.profileIndex);
    // Removing A leaves B and C, so C moves to position 2.
    copy.removeProfile(1);
    // Base index 0: D is added with an empty Base, giving B, C, D.
    copy.addProfile(QStringLiteral("D"), 0);
    // commit carries the list, the count and the shifted index into the state and writes them to
    // the program key.
    copy.commit(state);

    QCOMPARE(state.profileNames, (QStringList{"B", "C", "D"}));
    QCOMPARE(state.profileCount, qint16(3));
    // Index 2 still points at C, the profile that was in use before the edits.
    QCOMPARE(state.profileIndex, qint16(2));
    QCOMPARE(state.currentProfileName(), QStringLiteral("C"));
    QCOMPARE(state.settings.currentProfile(), QStringLiteral("C"));
    QCOMPARE(programValue(QStringLiteral("NumOfProfiles")), QStringLiteral("3"));
    QCOMPARE(programValue(QStringLiteral("ProfileName1")), QStringLiteral("B"));
    QCOMPARE(programValue(QStringLiteral("ProfileName3")), QStringLiteral("D"));
}

void tst_Profiles::startWithDesktopOnAndOff() {
    // A path with a blank, outside the installed location, so Exec must quote the full path.
    const QString program = QStringLiteral("/opt/link tally/bin/linktally");
    const QString entry = StartWithDesktop::autostartFilePath();
    QCOMPARE(entry, m_config->filePath(QStringLiteral("autostart/linktally.desktop")));
    // The fresh config home holds no entry yet.
    QVERIFY(!StartWithDesktop::isOn());

    StartWithDesktop::set(true, program);
    // The run value holds the program path exactly as given.
    QCOMPARE(runValue(), std::optional<QString>(program));
    QVERIFY(StartWithDesktop::isOn());
    const QByteArray text = readFile(entry);
    // The newlines on both sides make this match a whole Exec line only.
    QVERIFY2(text.contains("\nExec=\"/opt/link tally/bin/linktally\"\n"), text.constData());
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The desktop entry check runs only where desktop-file-validate is on the PATH; elsewhere it
    // is skipped silently.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }

    StartWithDesktop::set(false, program);
    // Switching off empties the run value and removes the entry file.
    QCOMPARE(runValue(), std::optional<QString>(QString())); // emptied, never deleted
    QVERIFY(!StartWithDesktop::isOn());
    QVERIFY(!QFile::exists(entry));
    // A second switch-off, with no file left to remove, must not throw.
    StartWithDesktop::set(false, program); // nothing to remove is no error
}

void tst_Profiles::autostartEntryNamesTheProgramItRuns_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("tryExec");
    QTest::addColumn<QString>("exec");
    // Rows built from the installed path expect only the bare program name, in both TryExec and
    // Exec.
    const QString installed = StartWithDesktop::installedProgramPath();
    // By its name, as the menu runs it: still right when the package moves it.
    QTest::newRow("the installed program") << installed << "linktally"
                                           << "linktally";
    // The "/./" form must still be recognised as the installed program, so the path is cleaned
    // before the comparison.
    QTest::newRow("the installed program, unclean path")
        << QFileInfo(installed).path() + QStringLiteral("/./linktally") << "linktally"
        << "linktally";
    QTest::newRow("a build folder's") << "/home/ann/src/build/linktally/app/linktally"
                                      << "/home/ann/src/build/linktally/app/linktally"
                                      << "\"/home/ann/src/build/linktally/app/linktally\"";
    // One backslash in the path: TryExec doubles it (value escaping); Exec, quoted and then
    // escaped, gives four. The blank is quoted only in Exec.
    QTest::newRow("a path with a blank and a backslash") << "/opt/a b\\c/linktally"
                                                         << "/opt/a b\\\\c/linktally"
                                                         << "\"/opt/a b\\\\\\\\c/linktally\"";
}

// TryExec names the same program as Exec: once it has gone (the package
// removed) the session skips the entry instead of failing at every login.
void tst_Profiles::autostartEntryNamesTheProgramItRuns() {
    QFETCH(QString, program);
    QFETCH(QString, tryExec);
    QFETCH(QString, exec);
    StartWithDesktop::set(true, program);
    QVERIFY(StartWithDesktop::entryExists());
    const QByteArray text = readFile(StartWithDesktop::autostartFilePath());
    // TryExec must come on the line right before Exec.
    QVERIFY2(text.contains("\nTryExec=" + tryExec.toUtf8() + "\nExec=" + exec.toUtf8() + "\n"),
             text.constData());
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {StartWithDesktop::autostartFilePath()});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }
    StartWithDesktop::set(false, program);
    QVERIFY(!StartWithDesktop::entryExists());
}

void tst_Profiles::startWithDesktopReadsTrimmedValue() {
    // A value of blanks and a tab counts as off: the value is trimmed before being tested for
    // emptiness.
    writeRegistryValue(SettingsPaths::runKey(), SettingsPaths::runValueName(), Registry::REG_SZ,
                       QStringLiteral("  \t "), Registry::HKEY_CURRENT_USER);
    QVERIFY(!StartWithDesktop::isOn());
    // Any non-blank text counts as on; it is not compared with a program path.
    writeRegistryValue(SettingsPaths::runKey(), SettingsPaths::runValueName(), Registry::REG_SZ,
                       QStringLiteral(" x "), Registry::HKEY_CURRENT_USER);
    QVERIFY(StartWithDesktop::isOn());
}

void tst_Profiles::startWithDesktopUnwritableStoreLeavesTheEntry() {
    // The store must exist before it can refuse the write.
    StoredSettings::writeProfiles({QStringLiteral("Default")});
    {
        ReadOnlyStore readOnly;
        QVERIFY_THROWS_EXCEPTION(RegistryError,
                                 StartWithDesktop::set(true, QStringLiteral("/usr/bin/linktally")));
    }
    // After the throw, neither the entry file nor a run value is left behind.
    QVERIFY(!QFile::exists(StartWithDesktop::autostartFilePath()));
    QVERIFY(!runValue());
}

void tst_Profiles::autostartFolderFromEnvironment_data() {
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<bool>("underHome");
    QTest::newRow("absolute") << QByteArray("/tmp/cfg") << false;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("relative is ignored") << QByteArray("cfg") << true;
}

void tst_Profiles::autostartFolderFromEnvironment() {
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(bool, underHome);
    // This overrides init's value; cleanup unsets it afterwards.
    qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    const QString expected =
        underHome ? QDir::homePath() + QStringLiteral("/.config/autostart/linktally.desktop")
                  : QStringLiteral("/tmp/cfg/autostart/linktally.desktop");
    QCOMPARE(StartWithDesktop::autostartFilePath(), expected);
}

void tst_Profiles::execValueQuotesAndEscapes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/linktally"
                           << "\"/usr/bin/linktally\"";
    QTest::newRow("blank") << "/opt/a b/linktally"
                           << "\"/opt/a b/linktally\"";
    // $ and " are escaped for the quoting, the backslash twice (quoting,
    // then the value), % doubled against field codes.
    QTest::newRow("reserved") << "/t/a$b\"c\\d%e"
                              << "\"/t/a\\\\$b\\\\\"c\\\\\\\\d%%e\"";
    // A real line break becomes the two characters backslash and n, not doubled like a literal
    // backslash.
    QTest::newRow("line break") << "/t/a\nb"
                                << "\"/t/a\\nb\"";
}

void tst_Profiles::execValueQuotesAndEscapes() {
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(StartWithDesktop::execValue(path), exec);
}

QTEST_GUILESS_MAIN(tst_Profiles)
#include "tst_profiles.moc"
