// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppState.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "Meter.h"
#include "MeterBus.h"
#include "PrivateSessionBus.h"
#include "ProfileChooser.h"
#include "ProgramIcon.h"
#include "ProgramStart.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "StartupMessages.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QApplication>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// The start-up routine in this process, with its windows offscreen.
class tst_ProgramStart : public QObject {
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
    void everyWindowIsTiedToTheDesktopEntry();
    void splashIsPaintedBeforeTheWindowComesUp();
    void unwritableStoreIsReportedAndTheWindowStillComesUp();
    void busCommandsReachTheWindow();

private:
    ProgramStart* start(const QString& commandLine = QString());
    ProfileChooser* chooser() const;

    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<ProgramStart> m_start;
    std::unique_ptr<QSignalSpy> m_ended;
    // Every start here finds a session bus, as on a desktop.
    PrivateSessionBus m_bus;
    bool m_busStarted = false;
};

void tst_ProgramStart::initTestCase() {
    // The && short-circuits, so the private bus is started only when PrivateSessionBus::missing()
    // reports nothing missing; the result is kept so the bus test can skip with a reason instead
    // of failing.
    m_busStarted = PrivateSessionBus::missing().isEmpty() && m_bus.start();
    // In test mode prompts are not real windows, and their texts are read back through
    // Dialogs::shownTexts() by the start-up tests below.
    Dialogs::setTestMode(true);
    // A splash time of zero keeps every start immediate; only the splash test raises it, and it
    // puts it back to "0" as soon as its start returns.
    qputenv("LINKTALLY_SPLASH_MS", "0");
}

// Each test gets an empty temporary data folder, and the recorded dialog texts are cleared so
// shownTexts() holds only what this test's start showed.
void tst_ProgramStart::init() {
    m_folder = std::make_unique<TempDataFolder>();
    Dialogs::resetTestState();
}

// Teardown runs from the newest object to the oldest: the chooser, which is only reachable through
// m_start; the spy before the ProgramStart it listens to; the ProgramStart before the AppState it
// was built from; the folder last.
void tst_ProgramStart::cleanup() {
    if (chooser())
        delete chooser();
    m_ended.reset();
    m_start.reset();
    m_state.reset();
    m_folder.reset();
}

// Builds a fresh AppState, ProgramStart and spy on each call, so a test that starts twice
// (secondCopyIsRefusedUnlessRestarted) replaces all three and the second spy counts only the
// second start's programEnded.
ProgramStart* tst_ProgramStart::start(const QString& commandLine) {
    m_state = std::make_unique<AppState>();
    m_state->commandLineWords = CommandLine::getCommandLineArgs(commandLine);
    m_start = std::make_unique<ProgramStart>(*m_state);
    // The spy is attached before run(), so a programEnded emitted from inside run(), as on a
    // refused start, is still counted.
    m_ended = std::make_unique<QSignalSpy>(m_start.get(), &ProgramStart::programEnded);
    m_start->run();
    return m_start.get();
}

// The shown top-level window of that name.
static QWidget* topLevel(const char* name) {
    // Returns the first visible top-level widget with that object name, or null; hidden widgets
    // are passed over, so a splash that has been hidden counts as gone.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    return nullptr;
}

// Null before any start and after the chooser has been deleted, which is how the tests tell that
// the chooser has gone.
ProfileChooser* tst_ProgramStart::chooser() const {
    return m_start ? m_start->chooser() : nullptr;
}

// A new data folder yields the single profile "Default"; with only one there is nothing to choose,
// so the main window comes up at once, the 1-based index is 1, and programEnded is not emitted.
void tst_ProgramStart::oneProfileNeedsNoChooser() {
    ProgramStart* programStart = start();
    QVERIFY(!chooser());
    QVERIFY(programStart->mainWindow());
    QVERIFY(programStart->mainWindow()->isVisible());
    QCOMPARE(m_state->profileIndex, qint16(1));
    QCOMPARE(m_state->profileNames, QStringList{"Default"});
    QVERIFY(m_ended->isEmpty());
}

void tst_ProgramStart::dataFolderIsCreatedPrivateWithTheLockInIt() {
    const QString folder = m_folder->file(QStringLiteral("new/linktally"));
    // The folder lies two levels below paths that do not exist yet, so the start has to create the
    // whole chain itself.
    qputenv("LINKTALLY_HOME", QFile::encodeName(folder));
    start();
    QVERIFY(m_start->mainWindow());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Only the permission bits are compared: 0700 means the owner alone may read, write or enter
    // the data folder.
    QCOMPARE(info.st_mode & 0777, 0700u);
    QVERIFY(QFile::exists(folder + u'/' + QString::fromLatin1(SingleInstance::kLockFileName)));
    QVERIFY(QFile::exists(folder + QStringLiteral("/registry.db")));
}

void tst_ProgramStart::wordSelectsProfileWithoutChooser() {
    StoredSettings::writeProfiles({"Home", " Work "});
    // "nothing" matches no profile and is passed over; "WORK" matches the stored " Work " despite
    // letter case and surrounding blanks.
    ProgramStart* programStart = start(QStringLiteral("nothing WORK"));
    QVERIFY(!chooser());
    QVERIFY(programStart->mainWindow());
    QCOMPARE(m_state->profileIndex, qint16(2));
    // The label shows the profile name as stored, blanks included, not the word typed on the
    // command line.
    QCOMPARE(programStart->mainWindow()->controls().currentProfileLabel->text(),
             QStringLiteral(" Work "));
    QVERIFY(programStart->mainWindow()->controls().profileFrame->isVisible());
}

void tst_ProgramStart::chooserOkWithoutSelectionTakesTheFirst() {
    StoredSettings::writeProfiles({"Home", "Work"});
    // With two profiles and only kRestartToken as a word, no profile is named, so the chooser
    // opens and the main window waits for it.
    ProgramStart* programStart = start(CommandLine::kRestartToken);
    QVERIFY(chooser());
    QVERIFY(!programStart->mainWindow());
    QCOMPARE(chooser()->windowTitle(), QStringLiteral("Linktally - Select Profile"));
    auto list = chooser()->findChild<QListWidget*>(QStringLiteral("lstProfiles"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Work"));
    QVERIFY(list->selectedItems().isEmpty());
    auto ok = chooser()->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    // Focus is only asserted when the chooser is the active window, since keyboard focus belongs
    // to the active window.
    QVERIFY(ok->hasFocus() || !chooser()->isActiveWindow());

    // Ok with nothing selected takes the first row, so the index becomes 1 and the label reads
    // "Home".
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(programStart->mainWindow());
    QCOMPARE(m_state->profileIndex, qint16(1));
    QCOMPARE(programStart->mainWindow()->controls().currentProfileLabel->text(),
             QStringLiteral("Home"));
    // Polled because the chooser goes away only after events are processed, not during the click.
    QTRY_VERIFY(!chooser());
}

void tst_ProgramStart::chooserDoubleClickTakesThatProfile() {
    StoredSettings::writeProfiles({"Home", "Work", "Away"});
    ProgramStart* programStart = start();
    auto list = chooser()->findChild<QListWidget*>(QStringLiteral("lstProfiles"));
    const QRect row = list->visualItemRect(list->item(2));
    // The single click selects the third row (row 2 of 0-based rows) before the double click on
    // the same point; the profile index is 1-based, so "Away" becomes 3.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(programStart->mainWindow());
    QCOMPARE(m_state->profileIndex, qint16(3));
    QCOMPARE(m_state->settings.currentProfile(), QStringLiteral("Away"));
}

void tst_ProgramStart::closingTheChooserEndsTheProgram() {
    StoredSettings::writeProfiles({"Home", "Work"});
    ProgramStart* programStart = start();
    chooser()->close();
    // Closing the chooser ends the program with exit code 0, the same code a plain quiet end uses,
    // and no main window is made.
    QCOMPARE(m_ended->size(), 1);
    QCOMPARE(m_ended->first().first().toInt(), 0);
    QVERIFY(!programStart->mainWindow());
}

// A running copy that can't be asked to come forward (its request pipe is
// gone): the second start says so and ends with a failure.
void tst_ProgramStart::secondCopyIsRefusedUnlessRestarted() {
    // This SingleInstance holds the lock in the test process as a running copy would; deleting its
    // show pipe leaves the second start no way to reach it.
    SingleInstance running;
    QCOMPARE(running.tryAcquire(), SingleInstance::Claim::Ours);
    QVERIFY(QFile::remove(m_folder->file(QString::fromLatin1(SingleInstance::kShowPipeName))));

    start(QStringLiteral("Default"));
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::alreadyRunning()});
    QCOMPARE(m_ended->size(), 1);
    // Exit code 1 marks the refused start as a failure, next to the single alreadyRunning box.
    QCOMPARE(m_ended->first().first().toInt(), 1);
    QVERIFY(!m_start->mainWindow());

    Dialogs::resetTestState();
    // kRestartToken lets the start go on although the lock is still held by running, with no box
    // and no programEnded.
    ProgramStart* restarted = start(CommandLine::kRestartToken);
    QVERIFY(Dialogs::shownTexts().isEmpty());
    QVERIFY(restarted->mainWindow());
    QVERIFY(m_ended->isEmpty());
}

// The running copy comes forward and the second start ends quietly: no box.
void tst_ProgramStart::secondStartShowsTheRunningCopysWindow() {
    ProgramStart* running = start();
    QVERIFY(running->mainWindow());
    // Hiding the first copy's window lets the test see the second start bring it back.
    running->mainWindow()->hide();

    AppState secondState;
    // The second ProgramStart has its own AppState and spy, apart from the fixture's members, so
    // the two copies' programEnded signals are counted separately.
    ProgramStart second(secondState);
    QSignalSpy secondEnded(&second, &ProgramStart::programEnded);
    second.run();
    QVERIFY(Dialogs::shownTexts().isEmpty());
    QCOMPARE(secondEnded.size(), 1);
    QCOMPARE(secondEnded.first().first().toInt(), 0);
    // Polled, as the hidden window comes back only once events have been processed after the
    // second start has ended.
    QTRY_VERIFY(running->mainWindow()->isVisible());
    QVERIFY(m_ended->isEmpty());
}

// Docks and panels match windows to the menu entry by its id and show the
// program's icon on each.
void tst_ProgramStart::everyWindowIsTiedToTheDesktopEntry() {
    // The desktop file name is applied before start(), so the main window created afterwards is
    // matched to that entry.
    ProgramIcon::applyToProgram();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.linktally.Linktally"));
    ProgramStart* programStart = start();
    QVERIFY(programStart->mainWindow());
    QVERIFY(!programStart->mainWindow()->windowIcon().pixmap(32).isNull());
}

void tst_ProgramStart::damagedStoreEndsWithoutTouchingIt() {
    const QString path = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    // The file starts with the text that opens SQLite database files and continues with filler
    // bytes, so it looks like a store but cannot be read as one.
    QByteArray garbage(8192, 'x');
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
    // The single box names the damaged file's path; the final byte comparison shows the start left
    // that file exactly as written.
    QVERIFY(Dialogs::shownTexts().first().contains(path));
    QVERIFY(!m_start->mainWindow());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
}

// The logo is painted (the screen holds its pixels) while it is up, before
// the main window comes; then it goes.
void tst_ProgramStart::splashIsPaintedBeforeTheWindowComesUp() {
    qputenv("LINKTALLY_SPLASH_MS", "300");
    QElapsedTimer elapsed;
    elapsed.start();
    ProgramStart* programStart = start();
    // Reset straight after run() returns so later tests start without a delay; the splash already
    // started here keeps its 300 ms.
    qputenv("LINKTALLY_SPLASH_MS", "0");
    QVERIFY2(!programStart->mainWindow(), "the main window came before the logo was painted");
    QWidget* splash = topLevel("frmSplash");
    QVERIFY(splash && splash->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QImage shown = splash->screen()->grabWindow(splash->winId()).toImage();
    QVERIFY(!shown.isNull());
    // The logo's dark blue background, not what was beneath.
    const QColor middle = shown.pixelColor(shown.width() / 20, shown.height() / 2);
    // Dark blue here means blue exceeds red by more than 40 while staying under 160; on failure
    // the colour's name is printed.
    QVERIFY2(middle.blue() > middle.red() + 40 && middle.blue() < 160, qPrintable(middle.name()));
    QVERIFY(!programStart->mainWindow());
    QTRY_VERIFY(programStart->mainWindow());
    // The main window must not arrive before the 300 ms the splash was given, counted from before
    // start().
    QVERIFY(elapsed.elapsed() >= 300);
    QVERIFY(!topLevel("frmSplash"));
}

// One program setting makes the store exist without profiles; with LINKTALLY_REGISTRY_READONLY set
// for the start only, creating the default profile cannot be saved.
void tst_ProgramStart::unwritableStoreIsReportedAndTheWindowStillComesUp() {
    Settings().writeProgramSetting(QStringLiteral("Other"),
                                   QStringLiteral("x")); // a store, but no profiles
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    ProgramStart* programStart = start();
    qunsetenv("LINKTALLY_REGISTRY_READONLY");
    const QStringList shown = Dialogs::shownTexts();
    QCOMPARE(shown.size(), 2);
    // The first box carries error 26001, the start-up wording and the support contact; the second
    // is the load error text for the same number.
    QVERIFY(shown.at(0).startsWith(QStringLiteral("There has been an error # 26001 (")));
    QVERIFY(shown.at(0).endsWith(QStringLiteral(") while starting.") +
                                 StartupMessages::kSupportContact));
    QCOMPARE(shown.at(1), StartupMessages::loadError(26001));
    QVERIFY(programStart->mainWindow());
    // Despite both errors the start goes on with "Default" held in memory.
    QCOMPARE(m_state->profileNames, QStringList{"Default"});
}

// A panel's click shows the hidden window; a script's StartTiming, in a
// profile timed by hand, starts timing and the window's button says so.
void tst_ProgramStart::busCommandsReachTheWindow() {
    // Without a private session bus there is nowhere to send the calls, so the test skips and
    // reports what missing() names.
    if (!m_busStarted)
        QSKIP(qPrintable(
            QStringLiteral("no private session bus: %1").arg(PrivateSessionBus::missing())));
    // Auto "0" switches off automatic detection, so StartTiming has a profile timed by hand to
    // start.
    StoredSettings::write("Default", "Misc", "Auto", "0");
    ProgramStart* running = start();
    QVERIFY(running->mainWindow());
    running->mainWindow()->hide();
    // A second connection to the same private bus, named "panel", plays the outside caller.
    QDBusConnection script =
        QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("panel"));
    // Sends one method with no arguments to the meter's bus service, waits until the reply has
    // arrived, and fails with the bus error text if the call failed.
    const auto call = [&](const char* method) {
        QDBusPendingCall pending = script.asyncCall(QDBusMessage::createMethodCall(
            QString::fromLatin1(MeterBus::kService), QString::fromLatin1(MeterBus::kPath),
            QString::fromLatin1(MeterBus::kInterface), QString::fromLatin1(method)));
        QTRY_VERIFY(pending.isFinished());
        QVERIFY2(!pending.isError(), qPrintable(pending.error().message()));
    };

    call("ShowWindow");
    QTRY_VERIFY(running->mainWindow()->isVisible());
    call("StartTiming");
    // Checked right after the reply, so the meter has to be timing by the time StartTiming has
    // answered.
    QVERIFY(running->mainWindow()->meter()->state().timing);
    QCOMPARE(running->mainWindow()->controls().startStopButton->text(), QStringLiteral("Stop"));
    // Dropping the named connection frees the "panel" name for any later connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
}

QTEST_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"
