/*
 * Runs SubMain's start-up in this process, with offscreen windows and a fresh temporary data
 * folder for each test. start() builds an AppState from the given command line words, constructs
 * SubMain on it, attaches a spy to programEnded and calls Main(); the tests then read the chooser,
 * the main window, the state, the spy and the texts Dialogs recorded. Dialogs stays in test mode
 * and the splash time is zero unless a test raises it. cleanup() deletes the chooser first, then
 * the spy, SubMain, the state and the folder, newest to oldest.
 */
#include "AppState.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "StartupMessages.h"
#include "StoredSettings.h"
#include "SubMain.h"
#include "TempDataFolder.h"
#include "frmChooseProfile.h"
#include "frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// The start-up routine in this process, with its windows offscreen.
class tst_SubMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void oneProfileNeedsNoChooser();
    void dataFolderIsCreatedPrivateWithTheLockInIt();
    void wordSelectsProfileWithoutChooser();
    void chooserOkWithoutSelectionTakesTheFirst();
    void chooserDoubleClickTakesThatProfile();
    void closingTheChooserEndsTheProgram();
    void secondCopyIsRefusedUnlessRestarted();
    void secondStartShowsTheRunningCopysWindow();
    void damagedStoreEndsWithoutTouchingIt();
    void splashStaysUpUntilTheWindowIsLoaded();
    void unwritableStoreIsReportedAndTheWindowStillComesUp();

private:
    SubMain* start(const QString& commandLine = QString());
    frmChooseProfile* chooser() const;

    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<SubMain> m_subMain;
    std::unique_ptr<QSignalSpy> m_ended;
};

void tst_SubMain::initTestCase() {
    Dialogs::setTestMode(true);
    // Zero splash time keeps each Main() call from waiting; the splash test sets 300 and puts back
    // "0" itself.
    qputenv("LINKTALLY_SPLASH_MS", "0");
}

void tst_SubMain::init() {
    m_folder = std::make_unique<TempDataFolder>();
    Dialogs::resetTestState();
}

// The chooser is reached through m_subMain, so it is deleted before m_subMain is reset; the spy
// goes before the object it watches.
void tst_SubMain::cleanup() {
    if (chooser())
        delete chooser();
    m_ended.reset();
    m_subMain.reset();
    m_state.reset();
    m_folder.reset();
}

SubMain* tst_SubMain::start(const QString& commandLine) {
    m_state = std::make_unique<AppState>();
    m_state->CommandLineWords = CommandLine::GetCommandLineArgs(commandLine);
    m_subMain = std::make_unique<SubMain>(*m_state);
    // The spy is made before Main() runs, so an end signalled from inside Main() is recorded.
    m_ended = std::make_unique<QSignalSpy>(m_subMain.get(), &SubMain::programEnded);
    m_subMain->Main();
    return m_subMain.get();
}

frmChooseProfile* tst_SubMain::chooser() const {
    return m_subMain ? m_subMain->chooser() : nullptr;
}

void tst_SubMain::oneProfileNeedsNoChooser() {
    SubMain* subMain = start();
    QVERIFY(!chooser());
    QVERIFY(subMain->mainWindow());
    QVERIFY(subMain->mainWindow()->isVisible());
    // The only profile in a new folder is "Default", at 1-based index 1.
    QCOMPARE(m_state->ProfileIndex, qint16(1));
    QCOMPARE(m_state->ProfileNames, QStringList{"Default"});
    QVERIFY(m_ended->isEmpty());
}

void tst_SubMain::dataFolderIsCreatedPrivateWithTheLockInIt() {
    const QString folder = m_folder->file(QStringLiteral("new/linktally"));
    qputenv("LINKTALLY_HOME", QFile::encodeName(folder));
    start();
    QVERIFY(m_subMain->mainWindow());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask keeps the permission bits only; 0700 leaves the folder to its owner.
    QCOMPARE(info.st_mode & 0777, 0700u);
    QVERIFY(QFile::exists(folder + u'/' + QString::fromLatin1(SingleInstance::kLockFileName)));
    QVERIFY(QFile::exists(folder + QStringLiteral("/registry.db")));
}

void tst_SubMain::wordSelectsProfileWithoutChooser() {
    StoredSettings::writeProfiles({"Home", " Work "});
    // "WORK" matches " Work " ignoring case and surrounding blanks; "nothing" matches none.
    SubMain* subMain = start(QStringLiteral("nothing WORK"));
    QVERIFY(!chooser());
    QVERIFY(subMain->mainWindow());
    QCOMPARE(m_state->ProfileIndex, qint16(2));
    QCOMPARE(subMain->mainWindow()->controls().lblCurrentProfile->text(), QStringLiteral(" Work "));
    QVERIFY(subMain->mainWindow()->controls().frameProfile->isVisible());
}

void tst_SubMain::chooserOkWithoutSelectionTakesTheFirst() {
    StoredSettings::writeProfiles({"Home", "Work"});
    // kRestartToken names no profile, so with two profiles the chooser opens first.
    SubMain* subMain = start(CommandLine::kRestartToken);
    QVERIFY(chooser());
    QVERIFY(!subMain->mainWindow());
    QCOMPARE(chooser()->windowTitle(), QStringLiteral("Linktally - Select Profile"));
    auto list = chooser()->findChild<QListWidget*>(QStringLiteral("lstProfiles"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Work"));
    QVERIFY(list->selectedItems().isEmpty());
    auto ok = chooser()->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    // Only meaningful when the chooser is the active window, where keyboard focus lives.
    QVERIFY(ok->hasFocus() || !chooser()->isActiveWindow());

    // Ok with no selection takes the first row, "Home", index 1.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(subMain->mainWindow());
    QCOMPARE(m_state->ProfileIndex, qint16(1));
    QCOMPARE(subMain->mainWindow()->controls().lblCurrentProfile->text(), QStringLiteral("Home"));
    // Polled because the chooser goes away only after later event processing.
    QTRY_VERIFY(!chooser());
}

void tst_SubMain::chooserDoubleClickTakesThatProfile() {
    StoredSettings::writeProfiles({"Home", "Work", "Away"});
    SubMain* subMain = start();
    auto list = chooser()->findChild<QListWidget*>(QStringLiteral("lstProfiles"));
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The click selects row 2, "Away", before the double click; that is 1-based profile index 3.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(subMain->mainWindow());
    QCOMPARE(m_state->ProfileIndex, qint16(3));
    QCOMPARE(m_state->settings.currentProfile(), QStringLiteral("Away"));
}

void tst_SubMain::closingTheChooserEndsTheProgram() {
    StoredSettings::writeProfiles({"Home", "Work"});
    SubMain* subMain = start();
    chooser()->close();
    QCOMPARE(m_ended->size(), 1);
    // Exit code 0: closing the chooser is a normal end, not a failure.
    QCOMPARE(m_ended->first().first().toInt(), 0);
    QVERIFY(!subMain->mainWindow());
}

void tst_SubMain::secondCopyIsRefusedUnlessRestarted() {
    SingleInstance running;
    // The lock is held here as if another copy were running; the start that follows must not get
    // it.
    QCOMPARE(running.tryAcquire(), SingleInstance::Claim::Ours);

    start(QStringLiteral("Default"));
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::alreadyRunning()});
    QCOMPARE(m_ended->size(), 1);
    QCOMPARE(m_ended->first().first().toInt(), 1);
    QVERIFY(!m_subMain->mainWindow());

    Dialogs::resetTestState();
    // kRestartToken lets this start proceed while running still holds the lock.
    SubMain* restarted = start(CommandLine::kRestartToken);
    QVERIFY(Dialogs::shownTexts().isEmpty());
    QVERIFY(restarted->mainWindow());
    QVERIFY(m_ended->isEmpty());
}

void tst_SubMain::secondStartShowsTheRunningCopysWindow() {
    SubMain* running = start();
    QVERIFY(running->mainWindow());
    running->mainWindow()->hide();

    AppState secondState;
    // A second SubMain with its own AppState and spy, while the first keeps its window.
    SubMain second(secondState);
    QSignalSpy secondEnded(&second, &SubMain::programEnded);
    second.Main();
    // This start shows the alreadyRunning box, ends once, and still brings the first copy's hidden
    // window back.
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::alreadyRunning()});
    QCOMPARE(secondEnded.size(), 1);
    QTRY_VERIFY(running->mainWindow()->isVisible());
    QVERIFY(m_ended->isEmpty());
}

void tst_SubMain::damagedStoreEndsWithoutTouchingIt() {
    const QString path = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    QByteArray garbage(8192, 'x');
    // The text that opens SQLite files, followed by filler, gives a file that looks like a store
    // but cannot be read as one.
    garbage.prepend("SQLite format 3");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    start();
    QCOMPARE(m_ended->size(), 1);
    QCOMPARE(m_ended->first().first().toInt(), 1);
    QCOMPARE(Dialogs::shownTexts().size(), 1);
    QVERIFY(Dialogs::shownTexts().first().contains(path));
    QVERIFY(!m_subMain->mainWindow());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte as written: the failed start did not rewrite or repair the file.
    QCOMPARE(file.readAll(), garbage);
}

void tst_SubMain::splashStaysUpUntilTheWindowIsLoaded() {
    qputenv("LINKTALLY_SPLASH_MS", "300");
    QElapsedTimer elapsed;
    elapsed.start();
    SubMain* subMain = start();
    qputenv("LINKTALLY_SPLASH_MS", "0");
    // Main() returns only after the splash time, with the main window already loaded and every
    // frmSplash hidden.
    QVERIFY(subMain->mainWindow());
    QVERIFY(elapsed.elapsed() >= 300);
    const auto splashes = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(splashes.begin(), splashes.end(), [](QWidget* w) {
        return w->objectName() == u"frmSplash" && w->isVisible();
    }));
}

void tst_SubMain::unwritableStoreIsReportedAndTheWindowStillComesUp() {
    // A store that exists but holds no profiles; with it read-only, the default profile cannot be
    // written.
    Settings().WriteProgramSetting(QStringLiteral("Other"),
                                   QStringLiteral("x")); // a store, but no profiles
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    SubMain* subMain = start();
    qunsetenv("LINKTALLY_REGISTRY_READONLY");
    const QStringList shown = Dialogs::shownTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(0).startsWith(QStringLiteral("There has been an error # 26001 (")));
    // The first box names error 26001 and ends with ") in SubMain ," and the support contact; the
    // second is the matching load error.
    QVERIFY(
        shown.at(0).endsWith(QStringLiteral(") in SubMain ,") + StartupMessages::kSupportContact));
    QCOMPARE(shown.at(1), StartupMessages::loadError(26001));
    QVERIFY(subMain->mainWindow());
    QCOMPARE(m_state->ProfileNames, QStringList{"Default"});
}

QTEST_MAIN(tst_SubMain)
#include "tst_submain.moc"
