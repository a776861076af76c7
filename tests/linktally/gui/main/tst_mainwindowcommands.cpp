// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"
#include "Calculator.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "LogViewer.h"
#include "Meter.h"
#include "OptionsDialog.h"
#include "StoredSettings.h"
#include "TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>

// The main window's commands, its tray icon and menu, and the alarms as the
// running program raises them: a real window over the meter, on a fake
// clock and a scripted line.
class tst_MainWindowCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function, so each test starts from a new fixture, and
    // any StoredSettings it writes go in before its own load().
    void init();
    // Destroying the fixture after every test keeps one test's window, clock and line out of the
    // next.
    void cleanup();

    void trayMenuItems();
    void startStopCaptionsAreEachTheirOwn();
    void automaticDetectionDisablesStartAndStop();
    void exitFromTheTrayMenuAsks();
    void trayClicksShowTheWindowOrPopTheMenu();
    void trayClickWhileTheCommentPromptIsOpenOnlyBeeps();
    void ticksGoOnWhileAPromptOfATickIsOpen();
    void countdownHangsUpTheLineAndNotifies();
    void hangUpThatFailsSaysWhyAndNotifies();
    void dontEverDisconnectMakesTheNextAlarmPlain();
    void freeTimeAlarmIsPlainAndNotifies();
    void resetsAsk();
    void aboutCalculatorAndHelpOpen();
    void logViewerStartsFromPath();
    void logViewerThatCannotStartIsReported();
    void optionsDoNotBlockAndRefreshTheWindow();
    void optionsOpenTheRuleEditorAndTheFreeTimeWindow();

private:
    // Every test that writes StoredSettings does so before calling this, so the window is built
    // from those values.
    MainWindow* load(int profiles = 1) { return m_f->load(profiles); }
    // The controls are reached through m_f->window on every call, so this and the helpers below
    // are usable only after load().
    const MainWindowControls& c() const { return m_f->window->controls(); }
    TrayIcon* tray() const { return m_f->window->trayIcon(); }
    Meter* meter() const { return m_f->window->meter(); }
    // A connection timed for a minute, with the alarm on session money over 0.
    void connectedPastTheMoneyLimit();

    // Created in init() and reset in cleanup(); every helper dereferences it without a check.
    std::unique_ptr<MainWindowFixture> m_f;
};

void tst_MainWindowCommands::init() {
    m_f = std::make_unique<MainWindowFixture>();
}

void tst_MainWindowCommands::cleanup() {
    m_f.reset();
}

// Pins the tray menu's exact order, names and captions, so adding, moving or renaming an item
// means changing the expected list here.
void tst_MainWindowCommands::trayMenuItems() {
    load();
    QVERIFY(tray());
    QCOMPARE(tray()->objectName(), QStringLiteral("ZTray"));
    QVERIFY(!tray()->icon().pixmap(22).isNull()); // the SVG built into the program
    QCOMPARE(tray()->menu()->objectName(), QStringLiteral("TrayMenu"));
    QCOMPARE(tray()->contextMenu(), tray()->menu()); // the desktop opens it
    QStringList items;
    // Each entry reads objectName=text, and a separator reads objectName=- instead, as in
    // "mLine1=-".
    for (const QAction* action : tray()->menu()->actions())
        items << action->objectName() + u'=' +
                     (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, QStringList({"mStartStop=Start", "mShow=Show Main Window", "mViewLog=View Log",
                                 "mChgProfile=Change Current Profile", "mOptions=Options",
                                 "mLine1=-", "mExit=Exit"}));
}

// The button and the menu item drive the same meter state, but each sets its caption only when it
// is itself used. The button shows "Stop" after starting and keeps it while the menu stops and
// starts the meter; the menu keeps "Stop" after the button stops it.
void tst_MainWindowCommands::startStopCaptionsAreEachTheirOwn() {
    // "0" turns off automatic detection; without it the default profile detects automatically and
    // both controls are disabled, as the next test shows.
    StoredSettings::write("Default", "Misc", "Auto", "0");
    load();
    QAction* menuItem = tray()->items().startStopAction;
    QVERIFY(c().startStopButton->isEnabled());
    QVERIFY(menuItem->isEnabled());

    QTest::mouseClick(c().startStopButton, Qt::LeftButton);
    QVERIFY(meter()->state().timing);
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Stop"));
    QCOMPARE(menuItem->text(), QStringLiteral("Start"));

    menuItem->trigger(); // stops
    QVERIFY(!meter()->state().timing);
    QCOMPARE(menuItem->text(), QStringLiteral("Start"));
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Stop"));

    menuItem->trigger(); // starts
    QVERIFY(meter()->state().timing);
    QCOMPARE(menuItem->text(), QStringLiteral("Stop"));

    QTest::mouseClick(c().startStopButton, Qt::LeftButton); // stops
    QVERIFY(!meter()->state().timing);
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Start"));
    QCOMPARE(menuItem->text(), QStringLiteral("Stop"));
}

// The default profile detects connections automatically, so the button reads "Auto" and neither
// control, even when clicked or triggered, starts the meter.
void tst_MainWindowCommands::automaticDetectionDisablesStartAndStop() {
    load();
    QVERIFY(m_f->state.profile.detectAutomatically);
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Auto"));
    QVERIFY(!c().startStopButton->isEnabled());
    QVERIFY(!tray()->items().startStopAction->isEnabled());
    QTest::mouseClick(c().startStopButton, Qt::LeftButton);
    tray()->items().startStopAction->trigger();
    QVERIFY(!meter()->state().timing);
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Auto"));
}

// Exit from the tray asks first: "No" leaves the window loaded, programEnded unsent and Timer1
// running, while "Yes" unloads it and emits programEnded exactly once.
void tst_MainWindowCommands::exitFromTheTrayMenuAsks() {
    MainWindow* window = load();
    QSignalSpy ended(window, &MainWindow::programEnded);
    // The answer is queued before the trigger that raises the box.
    Dialogs::queueAnswer(QMessageBox::No);
    tray()->items().exitAction->trigger();
    QCOMPARE(Dialogs::shownTexts().size(), 1);
    QVERIFY(!window->isUnloaded());
    QVERIFY(ended.isEmpty());
    QVERIFY(child<QTimer>(window, "Timer1")->isActive());

    Dialogs::queueAnswer(QMessageBox::Yes);
    tray()->items().exitAction->trigger();
    QVERIFY(window->isUnloaded());
    QCOMPARE(ended.size(), 1);
}

// A plain click on the tray icon shows a hidden window and a middle click pops up the tray menu,
// and neither beeps.
void tst_MainWindowCommands::trayClicksShowTheWindowOrPopTheMenu() {
    MainWindow* window = load();
    window->hide();
    Q_EMIT tray()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isVisible());
    Q_EMIT tray()->activated(QSystemTrayIcon::MiddleClick);
    // QTRY_VERIFY polls until the menu appears instead of checking at once.
    QTRY_VERIFY(tray()->menu()->isVisible());
    tray()->menu()->hide();
    QCOMPARE(Dialogs::beeps(), 0);
}

// While a prompt is open a click beeps, and the menu the desktop opens has
// every item disabled and beeps; once it is answered all works again.
void tst_MainWindowCommands::trayClickWhileTheCommentPromptIsOpenOnlyBeeps() {
    // Auto "0" allows a manual start and stop, and Comments "-1" makes the stop ask for a log
    // comment, which is the prompt this test holds open.
    StoredSettings::write("Default", "Misc", "Auto", "0");
    StoredSettings::write("Default", "Log", "Comments", "-1");
    MainWindow* window = load();
    QTest::mouseClick(c().startStopButton, Qt::LeftButton);
    m_f->clock.advance(60);
    window->hide();
    // Each flag starts at the opposite of the value asserted later, so the asserts fail if the
    // callback never ran.
    bool windowShown = true;
    bool menuShown = true;
    bool trayReady = true;
    QStringList enabledItems;
    auto enabledMenuItems = [this] {
        QStringList enabled;
        for (const QAction* action : tray()->menu()->actions())
            if (action->isEnabled() && !action->isSeparator())
                enabled << action->objectName();
        return enabled;
    };
    // The callback runs while the comment prompt is on screen: it clicks the icon, opens the
    // context menu, processes events, records what happened and then tries Exit.
    Dialogs::setWhileShown([&](const QString&) {
        trayReady = meter()->trayReady();
        Q_EMIT tray()->activated(QSystemTrayIcon::Trigger);
        Q_EMIT tray()->activated(QSystemTrayIcon::Context);
        Q_EMIT tray()->menu()->aboutToShow(); // the desktop opens the context menu
        // Lets any show of the window or menu that was queued take effect before their visibility
        // is read.
        QCoreApplication::processEvents();
        windowShown = window->isVisible();
        menuShown = tray()->menu()->isVisible();
        enabledItems = enabledMenuItems();
        tray()->items().exitAction->trigger();
    });
    QTest::mouseClick(c().startStopButton, Qt::LeftButton); // stops, and asks for the comment
    QCOMPARE(Dialogs::shownTexts(),
             QStringList{"What comments would you like to add to the log for this dial?"});
    QVERIFY(!trayReady);
    // The Exit tried during the prompt raised no confirmation: the comment prompt is the only text
    // shown, and the window stays loaded.
    QCOMPARE(Dialogs::beeps(), 2);
    QVERIFY(!windowShown);
    QVERIFY(!menuShown);
    QCOMPARE(enabledItems, QStringList{});
    QVERIFY(!window->isUnloaded());

    // Once the prompt is answered the tray is ready again: aboutToShow re-enables every item
    // except the separator, and a click shows the window without adding a beep.
    QVERIFY(meter()->trayReady());
    Q_EMIT tray()->menu()->aboutToShow();
    QCOMPARE(enabledMenuItems(),
             QStringList({"mStartStop", "mShow", "mViewLog", "mChgProfile", "mOptions", "mExit"}));
    Q_EMIT tray()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isVisible());
    QCOMPARE(Dialogs::beeps(), 2);
}

// Changes the profile through m_f->state, so callers call load() first; the single tick lets the
// meter see the connection and start timing, and the minute on the fake clock is there for the
// next tick to find.
void tst_MainWindowCommands::connectedPastTheMoneyLimit() {
    ProfileSettings& profile = m_f->state.profile;
    profile.alarm = AlarmKind::Money;
    profile.alarmMoney = 0;
    profile.total = AlarmTotal::ThisSession;
    m_f->line.connected();
    tick(m_f->window.get(), "Timer1");
    QVERIFY(meter()->state().timing);
    m_f->clock.advance(60);
}

// The window's own timer opens a real alarm window and the line drops while
// it is open: the timer ticks on and ends the connection.
void tst_MainWindowCommands::ticksGoOnWhileAPromptOfATickIsOpen() {
    // The alarm comes from the window's own Timer1 rather than from an explicit tick(), so the
    // test waits up to ten seconds for the modal callback to run.
    load();
    connectedPastTheMoneyLimit();
    QString opened;
    bool endedWhileOpen = false;
    whenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        m_f->line.idle();
        // qWaitFor spins the event loop inside the modal, so Timer1 keeps firing and can notice
        // the idle line and stop the timing.
        QTest::qWaitFor([&] { return !meter()->state().timing; }, 5000);
        endedWhileOpen = !meter()->state().timing && modal->isVisible();
        QTest::mouseClick(child<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty(), 10000);
    QCOMPARE(opened, QStringLiteral("frmAlarm"));
    QVERIFY(endedWhileOpen);
    QVERIFY(m_f->state.profile.alarmSounded);
}

// With a countdown of 0 the disconnect alarm hangs up the line at once; its cmdStayConnected
// button then reads "OK", and the desktop was notified before the window opened.
void tst_MainWindowCommands::countdownHangsUpTheLineAndNotifies() {
    load();
    m_f->state.profile.autoDisconnect = true;
    m_f->state.profile.autoDisconnectTime = 0;
    connectedPastTheMoneyLimit();
    QSignalSpy notified(tray(), &TrayIcon::notified);
    QString opened;
    QString caption;
    int notifiedWhileOpen = 0;
    whenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        notifiedWhileOpen = notified.size();
        auto* stay = child<QPushButton>(modal, "cmdStayConnected");
        QTest::qWaitFor([&] { return stay->text() == QLatin1String("OK"); }, 5000);
        caption = stay->text();
        QTest::mouseClick(stay, Qt::LeftButton);
    });
    // The explicit tick raises the alarm, and the modal callback has run by the time tick()
    // returns, so its results are compared straight away.
    tick(m_f->window.get(), "Timer1");
    QCOMPARE(opened, QStringLiteral("frmAlarmDisconnect"));
    QCOMPARE(caption, QStringLiteral("OK"));
    // hungUp records each hang-up the line was asked for; here there is a single one.
    QCOMPARE(m_f->line.hungUp, QStringList{"1"});
    QCOMPARE(notifiedWhileOpen, 1);
    QCOMPARE(notified.first().first().toString(),
             QStringLiteral("You have spent more than £00.00"));
    // The hang-up leaves the automatic disconnect on for later alarms.
    QVERIFY(m_f->state.profile.autoDisconnect);
}

// A line that refuses the hang-up (a pppd of another user, NetworkManager
// saying no): the window doesn't turn to "OK" but says which connection,
// why and what to do, the desktop is told the same, and the connection is
// still timed.
void tst_MainWindowCommands::hangUpThatFailsSaysWhyAndNotifies() {
    // The line is set to refuse before the connection starts, so the countdown's hang-up fails.
    load();
    m_f->state.profile.autoDisconnect = true;
    m_f->state.profile.autoDisconnectTime = 0;
    m_f->line.refusal = HangUpFailure{QStringLiteral("its pppd (process 1) belongs to root"),
                                      QStringLiteral("Hang it up with \"sudo poff myisp\".")};
    // The expected text puts the refusal's reason after the connection's name and ": ", then adds
    // its advice after ". ".
    const QString why = QStringLiteral("Linktally could not hang up \"myisp\": its pppd (process "
                                       "1) belongs to root. Hang it up with \"sudo poff myisp\".");
    connectedPastTheMoneyLimit();
    QSignalSpy notified(tray(), &TrayIcon::notified);
    QString shown;
    QString caption;
    bool disconnectNowOffered = false;
    whenModalOpens([&](QWidget* modal) {
        auto* failed = child<QLabel>(modal, "lblHangUpFailed");
        QTest::qWaitFor([&] { return failed->isVisible(); }, 5000);
        shown = failed->text();
        auto* stay = child<QPushButton>(modal, "cmdStayConnected");
        caption = stay->text();
        disconnectNowOffered = child<QPushButton>(modal, "cmdDisconnectNow")->isEnabled();
        QTest::mouseClick(stay, Qt::LeftButton);
    });
    // The button keeps "Don't Disconnect" rather than turning to "OK", and "Disconnect Now" stays
    // enabled so the user can try again.
    tick(m_f->window.get(), "Timer1");
    QCOMPARE(shown, why);
    QCOMPARE(caption, QStringLiteral("Don't Disconnect"));
    QVERIFY(disconnectNowOffered);
    QCOMPARE(m_f->line.hungUp, QStringList{"1"});
    // The first notification is the alarm itself and the second carries the same failure text as
    // the window.
    QCOMPARE(notified.size(), 2);
    QCOMPARE(notified.at(1).first().toString(), why);
    QVERIFY(meter()->state().timing);
}

// Ticking chkDontDisconnect before staying connected turns auto-disconnect off in the profile and
// in the stored settings, so nothing is hung up now or at the next alarm.
void tst_MainWindowCommands::dontEverDisconnectMakesTheNextAlarmPlain() {
    load();
    m_f->state.profile.autoDisconnect = true;
    connectedPastTheMoneyLimit();
    QString first;
    whenModalOpens([&](QWidget* modal) {
        first = modal->objectName();
        QTest::mouseClick(child<QCheckBox>(modal, "chkDontDisconnect"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(modal, "cmdStayConnected"), Qt::LeftButton);
    });
    tick(m_f->window.get(), "Timer1");
    QCOMPARE(first, QStringLiteral("frmAlarmDisconnect"));
    QVERIFY(m_f->line.hungUp.isEmpty());
    QVERIFY(!m_f->state.profile.autoDisconnect);
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AutoDisconnect"), QStringLiteral("0"));

    // The session reset re-arms the alarm on this session's money.
    QTest::mouseClick(c().sessionResetButton, Qt::LeftButton);
    // The reset clears alarmSounded; otherwise the alarm that has already sounded would not be
    // raised again.
    QVERIFY(!m_f->state.profile.alarmSounded);
    // Another minute on the fake clock, so the next tick finds the session over its limit again.
    m_f->clock.advance(60);
    QString second;
    whenModalOpens([&](QWidget* modal) {
        second = modal->objectName();
        QTest::mouseClick(child<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    tick(m_f->window.get(), "Timer1");
    // With auto-disconnect now off, the second alarm is the plain frmAlarm and the line is still
    // not hung up.
    QCOMPARE(second, QStringLiteral("frmAlarm"));
    QVERIFY(m_f->line.hungUp.isEmpty());
}

// The free-time alarm opens the plain frmAlarm even with AutoDisconnect "-1", sends the desktop
// the same text it shows, and leaves alarmSounded unset.
void tst_MainWindowCommands::freeTimeAlarmIsPlainAndNotifies() {
    StoredSettings::write("Default", "ISP Charges", "UnlimitedTime", "False");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "30");
    StoredSettings::write("Default", "ISP Charges", "LastReset",
                          "12"); // this month's reset is done
    StoredSettings::write("Default", "Alarm", "ISPAlarm", "True");
    StoredSettings::write("Default", "Alarm", "AutoDisconnect", "-1");
    load();
    QSignalSpy notified(tray(), &TrayIcon::notified);
    // Same start as connectedPastTheMoneyLimit: connect, tick once so timing begins, then move the
    // clock a minute.
    m_f->line.connected();
    tick(m_f->window.get(), "Timer1");
    m_f->clock.advance(60);
    QString opened;
    QString text;
    whenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        text = child<QLabel>(modal, "text")->text();
        QTest::mouseClick(child<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    tick(m_f->window.get(), "Timer1");
    QCOMPARE(opened, QStringLiteral("frmAlarm"));
    QCOMPARE(text, QStringLiteral("You have run out of ISP free time"));
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified.first().first().toString(), text);
    QVERIFY(!m_f->state.profile.alarmSounded);
}

// Each reset button asks before acting; both are cancelled here, and the test checks that the two
// questions appear in this order.
void tst_MainWindowCommands::resetsAsk() {
    load();
    Dialogs::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(c().sessionResetButton, Qt::LeftButton);
    Dialogs::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(c().totalResetButton, Qt::LeftButton);
    QCOMPARE(
        Dialogs::shownTexts(),
        QStringList(
            {"Are you sure you went to reset your total for this session? (It will be retained in "
             "the cumulative total)",
             "Are you sure you went to reset your cumulative total? "}));
}

// The About box is modeless and cmdOK closes it, after which aboutBox() returns null; QTRY_VERIFY
// waits for that.
void tst_MainWindowCommands::aboutCalculatorAndHelpOpen() {
    MainWindow* window = load();
    QTest::mouseClick(c().aboutButton, Qt::LeftButton);
    AboutBox* about = window->aboutBox();
    QVERIFY(about && about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Linktally"));
    QCOMPARE(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version: 4.5"));
    QCOMPARE(child<QLabel>(about, "lblDescription")->text(),
             QStringLiteral("Keep track of how much money and time you spend on the Internet.,"));
    QTest::mouseClick(child<QPushButton>(about, "cmdOK"), Qt::LeftButton);
    QTRY_VERIFY(!window->aboutBox());

    // Rate 3 is renamed and selected, and a tick passes before the calculator opens, which then
    // starts on the same rate.
    m_f->state.profile.rate(3).name = QStringLiteral("Weekend");
    c().rateBox->setCurrentText(QStringLiteral("Weekend"));
    tick(window, "Timer1");
    QTest::mouseClick(c().calculatorButton, Qt::LeftButton);
    Calculator* calculator = window->calculator();
    QVERIFY(calculator && calculator->isVisible());
    QCOMPARE(child<QComboBox>(calculator, "Rate")->currentText(), QStringLiteral("Weekend"));

    // The help button opens the help window on one page, and releasing F1 over the main window
    // moves it to another.
    QTest::mouseClick(c().helpButton, Qt::LeftButton);
    QVERIFY(HelpWindow::current() && HelpWindow::current()->isVisible());
    QVERIFY(HelpWindow::current()->browser()->source().toString().endsWith("/1000.html"));
    QTest::keyRelease(window, Qt::Key_F1);
    QVERIFY(HelpWindow::current()->browser()->source().toString().endsWith("/1002.html"));
    // HelpWindow::current() is reached statically rather than through the main window, so the test
    // closes it itself.
    HelpWindow::current()->close();
}

namespace {

// PATH holds only a folder of the test's own for as long as it lives.
class PathGuard {
public:
    // Swaps PATH for the given value for the guard's lifetime; the destructor puts back the saved
    // bytes.
    explicit PathGuard(const QString& path)
        : m_saved(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathGuard() { qputenv("PATH", m_saved); }

private:
    // PATH as it was before the guard replaced it.
    QByteArray m_saved;
};

} // namespace

// A shell script named tallyscope touches a marker file, so the marker's existence proves the
// view-log action found and ran it through PATH, without any error dialog.
void tst_MainWindowCommands::logViewerStartsFromPath() {
    QTemporaryDir bin;
    const QString started = bin.filePath(QStringLiteral("started"));
    QFile script(bin.filePath(QStringLiteral("tallyscope")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(started).toUtf8());
    script.close();
    // The owner must be able to execute the script, or the program could not start it.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // /bin and /usr/bin follow the test folder so the script's sh and touch can still be found;
    // the guard, declared after the QTemporaryDir, is destroyed first and restores PATH before the
    // folder goes.
    PathGuard path(bin.path() + QStringLiteral(":/bin:/usr/bin"));
    load();
    tray()->items().viewLogAction->trigger();
    // The viewer is started in a separate process, so the marker is polled for rather than checked
    // at once.
    QTRY_VERIFY(QFile::exists(started));
    QVERIFY(Dialogs::shownTexts().isEmpty());
}

// With only an empty folder on PATH the viewer cannot start; the button and the tray item each
// report it once, giving two identical texts.
void tst_MainWindowCommands::logViewerThatCannotStartIsReported() {
    QTemporaryDir empty;
    PathGuard path(empty.path());
    load();
    QTest::mouseClick(c().viewLogButton, Qt::LeftButton);
    tray()->items().viewLogAction->trigger();
    QCOMPARE(Dialogs::shownTexts(),
             QStringList(2, "Unable to run log viewer. Try starting it from the start menu."));
}

// Auto "-1" loads with start/stop disabled; Options then opens without a modal dialog, and a
// second request reuses the open dialog.
void tst_MainWindowCommands::optionsDoNotBlockAndRefreshTheWindow() {
    StoredSettings::write("Default", "Misc", "Auto", "-1");
    MainWindow* window = load();
    tray()->items().optionsAction->trigger();
    OptionsDialog* options = window->optionsDialog();
    QVERIFY(options && options->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QTest::mouseClick(c().optionsButton, Qt::LeftButton);
    QCOMPARE(window->optionsDialog(), options); // one at a time

    // Turning detection off and renaming rate 0, then pressing OK, must re-enable both start/stop
    // controls, reset the caption to "Start" and rename the window's rate list.
    options->findChild<QCheckBox*>(QStringLiteral("AutoCheckbox"))->setChecked(false);
    options->findChild<QLineEdit*>(QStringLiteral("RateName0"))->setText(QStringLiteral("Peak"));
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(c().startStopButton->isEnabled());
    QCOMPARE(c().startStopButton->text(), QStringLiteral("Start"));
    QVERIFY(tray()->items().startStopAction->isEnabled());
    QCOMPARE(c().rateBox->itemText(0), QStringLiteral("Peak"));
    QCOMPARE(c().rateBox->currentText(), QStringLiteral("Peak"));
}

// Both windows opened from Options are modal and block the tray while they are open; each is
// closed from the callback, after which trayReady() is true again.
void tst_MainWindowCommands::optionsOpenTheRuleEditorAndTheFreeTimeWindow() {
    StoredSettings::write("Default", "ISP Charges", "UnlimitedTime", "False");
    MainWindow* window = load();
    QTest::mouseClick(c().optionsButton, Qt::LeftButton);
    OptionsDialog* options = window->optionsDialog();
    QString editor;
    bool blocked = false;
    whenModalOpens([&](QWidget* modal) {
        editor = modal->windowTitle();
        // While the rule editor is open, trayReady() is false, as it is during the comment prompt.
        blocked = !meter()->trayReady();
        QTest::mouseClick(child<QPushButton>(modal, "Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("ConfigAutoSelect2")),
                      Qt::LeftButton);
    QCOMPARE(editor, QStringLiteral("Edit Auto Select for Weekend"));
    QVERIFY(blocked);
    QVERIFY(meter()->trayReady());

    QString freeTime;
    whenModalOpens([&](QWidget* modal) {
        freeTime = modal->objectName();
        QTest::mouseClick(child<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    options->findChild<QPushButton*>(QStringLiteral("cmdSetFreeTimeLeft"))->click();
    QCOMPARE(freeTime, QStringLiteral("frmSetFreeTimeLeft"));
    QVERIFY(meter()->trayReady());
}

// QTEST_MAIN creates the application and runs every private slot in turn, with init() and
// cleanup() around each; the .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(tst_MainWindowCommands)
#include "tst_mainwindowcommands.moc"
