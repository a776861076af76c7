// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppState.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "FakeClock.h"
#include "GuiTestSupport.h"
#include "LocaleGuard.h"
#include "MainWindow.h"
#include "Meter.h"
#include "RegistryTypes.h"
#include "ScriptedLine.h"
#include "Settings.h"
#include "StartupMessages.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"
#include "TrayIcon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

namespace {

// Gives the text a control shows: a label's text, a button's caption or a group box's title. Any
// other kind of widget gives an empty string, so a row can expect '' for a control without text.
QString shownText(const QWidget* w) {
    if (auto label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    return QString();
}

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void designTimeTexts_data();
    void designTimeTexts();
    void layoutByProfileCount_data();
    void layoutByProfileCount();
    void loadShowsStoredTotalsAndEmptiesBase();
    void malformedStoredValuesGiveOneLoadMessage();
    void typedTextsShowAsTyped();
    void closingAsksAndNoKeepsTheWindow();
    void closingSavesTheTotals();
    void sessionEndClosesWithoutAsking();
    void sessionEndWhileTheCloseQuestionIsAskedStillCloses();
    void failedRestartIsReported();
    void restartStartsTheProgramWithTheRestartWord();
    void hiddenOnStartStaysShownWithoutATray();
    void hideWithoutATrayMinimisesAndSaysSo();
    void firstKeyGoesToTheFirstCommand_data();
    void firstKeyGoesToTheFirstCommand();
    void timersDriveTheMeter();
    void cumulativeMoneyTooltipProjectsTheMonth();
    void closingEndsAndLogsATimedConnection();

private:
    MainWindow* loadWindow(int profileCount = 1);

    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<AppState> m_state;
    // The clock and the line are members of the one test object and are not rebuilt between test
    // functions. A test that depends on the wall clock sets it itself.
    FakeClock m_clock{QDateTime(QDate(2025, 12, 8), QTime(12, 0))}; // a Monday noon
    ScriptedLine m_line;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindow::initTestCase() {
    Dialogs::setTestMode(true);
}

void tst_MainWindow::init() {
    // Each test function gets a new data folder and application state. The dialog recorder's test
    // state is reset, so answers queued by one test can't reach the next.
    m_folder = std::make_unique<TempDataFolder>();
    m_state = std::make_unique<AppState>();
    Dialogs::resetTestState();
}

void tst_MainWindow::cleanup() {
    // The window goes first because it was built on m_state, m_clock and m_line; the data folder
    // goes last.
    m_window.reset();
    m_state.reset();
    m_folder.reset();
}

// Names the profiles Default, Other2, Other3 and so on, selects the first, then builds and loads
// the window; load() shows it, as layoutByProfileCount checks.
MainWindow* tst_MainWindow::loadWindow(int profileCount) {
    for (int i = 1; i <= profileCount; ++i)
        m_state->profileNames << (i == 1 ? QStringLiteral("Default")
                                         : QStringLiteral("Other%1").arg(i));
    m_state->profileCount = qint16(profileCount);
    m_state->selectProfile(1);
    m_window = std::make_unique<MainWindow>(*m_state, m_clock, m_line);
    m_window->load();
    return m_window.get();
}

void tst_MainWindow::designTimeTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Each row pairs a control's object name with the text it shows before any stored value is
    // loaded. frameButtons expects an empty text.
    const char* rows[][2] = {
        {"Frame1", "This session"},
        {"Label1", "Time:"},
        {"Time", "00:00:00"},
        {"Label2", "Money:"},
        {"Money", "00.00"},
        {"Command2", "Reset"},
        {"Frame2", "Cumulative total"},
        {"Label6", "Time:"},
        {"CTime", "00:00:00"},
        {"Label7", "Money:"},
        {"CMoney", "00.00"},
        {"Label10", "Last reset:"},
        {"LastResetLabel", "11/11/11"},
        {"Command3", "Reset"},
        {"Frame3", "Phone charges"},
        {"Label4", "Charge rate:"},
        {"Label3", "Cost per minute:"},
        {"Cost", "00.00"},
        {"Frame4", "ISP charges"},
        {"Label5", "Free time left:"},
        {"lblFreeTimeLeft", "Unlimited"},
        {"Label8", "Cost per hour:"},
        {"LblISPCostPerHour", "01.00"},
        {"frameProfile", "Profile"},
        {"Label9", "Current Profile:"},
        {"lblCurrentProfile", "Default"},
        {"cmdChangeProfile", "Change Profile"},
        {"frameButtons", ""},
        {"StartStop", "Start"},
        {"cmdTallyscope", "View Log"},
        {"cmdOptions", "Options"},
        {"Command5", "About"},
        {"Command6", "Calculator"},
        {"hide", "Hide"},
        {"help", "Help"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

void tst_MainWindow::designTimeTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    // The window is constructed but never loaded, so what it shows are the texts it is built with.
    MainWindow window(*m_state, m_clock, m_line);
    const QWidget* control = window.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(shownText(control), text);
    QVERIFY(window.findChild<QComboBox*>(QStringLiteral("Rate")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Linktally"));
}

void tst_MainWindow::layoutByProfileCount_data() {
    QTest::addColumn<int>("profiles");
    QTest::addColumn<bool>("profileFrameShown");
    QTest::newRow("one profile") << 1 << false;
    QTest::newRow("two profiles") << 2 << true;
    QTest::newRow("five profiles") << 5 << true;
}

// The design's order: the session and the cumulative total side by side,
// then the phone charges, the ISP charges, the profile (with several
// profiles only) and the buttons, each below the one before, all inside
// the window, which opens at the size they need (no larger: the profile's
// frame leaves no room behind when hidden).
void tst_MainWindow::layoutByProfileCount() {
    QFETCH(int, profiles);
    QFETCH(bool, profileFrameShown);
    MainWindow* window = loadWindow(profiles);
    QVERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const MainWindowControls& c = window->controls();
    QCOMPARE(c.profileFrame->isVisible(), profileFrameShown);
    // The window's size equals its size hint, so with one profile the hidden profile frame takes
    // no height.
    QCOMPARE(window->size(), window->sizeHint());
    QCOMPARE(c.totalFrame->y(), c.sessionFrame->y());
    // The cumulative total sits to the right of the session, at the same height and width.
    QVERIFY(c.totalFrame->x() >= c.sessionFrame->geometry().right());
    QCOMPARE(c.totalFrame->width(), c.sessionFrame->width());
    QList<QWidget*> column = {c.sessionFrame, c.phoneChargesFrame, c.ispChargesFrame};
    if (profileFrameShown)
        column << c.profileFrame;
    column << c.buttonsFrame;
    // Each frame of the column must start below the bottom of the one before it.
    for (int i = 1; i < column.size(); ++i)
        QVERIFY2(column.at(i)->y() > column.at(i - 1)->geometry().bottom(),
                 qPrintable(column.at(i)->objectName()));
    for (QWidget* frame : column)
        QVERIFY2(window->rect().contains(frame->geometry()), qPrintable(frame->objectName()));
    // The buttons in two rows of four, in the design's order.
    QCOMPARE(c.viewLogButton->y(), c.startStopButton->y());
    QVERIFY(c.viewLogButton->x() > c.startStopButton->x());
    QVERIFY(c.aboutButton->x() > c.optionsButton->x());
    QVERIFY(c.calculatorButton->y() > c.startStopButton->y());
    QCOMPARE(c.calculatorButton->x(), c.startStopButton->x());
    QCOMPARE(c.helpButton->x(), c.optionsButton->x());
}

void tst_MainWindow::loadShowsStoredTotalsAndEmptiesBase() {
    LocaleGuard locale(QStringLiteral("en_GB"));
    StoredSettings::write("Default", "CumulativeTotal", "Money", "12.5");
    StoredSettings::write("Default", "CumulativeTotal", "Time", "3661");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000");
    // Until its first load a profile takes its settings (not its totals) from its base.
    StoredSettings::write("Base", "Country", "Double", "$");
    StoredSettings::write("Base", "ISP Charges", "CostPerHour", "1.5");
    StoredSettings::write("Base", "ISP Charges", "UnlimitedTime", "False");
    StoredSettings::write("Base", "ISP Charges", "FreeTimeLeft", "3600");
    // The profile's Base value names the base profile to copy settings from. Loading empties it
    // again, as checked below, so the copy happens once.
    writeRegistryValue(Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base"),
                       Registry::REG_SZ, QStringLiteral("Base"));

    const MainWindowControls& c = loadWindow()->controls();
    // Stored 12.5 shows as $12.50 with the base's currency, 3661 s as 01:01:01, and day number
    // 45000 in the locale's short date format.
    QCOMPARE(c.totalMoneyLabel->text(), QStringLiteral("$12.50"));
    QCOMPARE(c.totalTimeLabel->text(), QStringLiteral("01:01:01"));
    QCOMPARE(c.lastResetLabel->text(),
             QLocale().toString(DayNumber::toDate(45000), QLocale::ShortFormat));
    QCOMPARE(c.sessionMoneyLabel->text(), QStringLiteral("$00.00"));
    QCOMPARE(c.sessionTimeLabel->text(), QStringLiteral("00:00:00"));
    QCOMPARE(c.currentProfileLabel->text(), QStringLiteral("Default"));
    QCOMPARE(c.rateBox->count(), 5);
    QCOMPARE(c.rateBox->itemText(4), QStringLiteral("Rate 5"));
    QCOMPARE(c.ispCostPerHourLabel->text(), QStringLiteral("$01.50"));
    QCOMPARE(c.freeTimeLeftLabel->text(), QStringLiteral("01:00:00"));
    // Start/Stop reads Auto and is disabled with these settings.
    QCOMPARE(c.startStopButton->text(), QStringLiteral("Auto"));
    QVERIFY(!c.startStopButton->isEnabled());
    QCOMPARE(m_state->dayNames.value(7), QStringLiteral("Sunday"));
    QVERIFY(m_window->meter()->trayReady());
    QCOMPARE(
        readRegistryValue(Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base"))
            .toText(),
        QString());
    // A load with readable values shows no message.
    QVERIFY(Dialogs::shownTexts().isEmpty());
}

void tst_MainWindow::typedTextsShowAsTyped() {
    // A currency symbol that looks like markup is shown as the characters typed.
    StoredSettings::write("Default", "Country", "Double", "<b>EUR</b>");
    const MainWindowControls& c = loadWindow()->controls();
    QCOMPARE(c.totalMoneyLabel->text(), QStringLiteral("<b>EUR</b>00.00"));
    // Each of these labels shows a stored or typed text and is set to plain text, so Qt draws tags
    // as characters instead of interpreting them.
    for (const QLabel* label : {c.totalMoneyLabel, c.sessionMoneyLabel, c.costPerMinuteLabel,
                                c.ispCostPerHourLabel, c.currentProfileLabel})
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_MainWindow::malformedStoredValuesGiveOneLoadMessage() {
    // Two unreadable alarm values give one message, not one each, while the readable money of 7
    // still loads as £07.00.
    StoredSettings::write("Default", "Alarm", "AutoDisconnectTime", "soon");
    StoredSettings::write("Default", "Alarm", "ISPAlarm", "maybe");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "7");

    const MainWindowControls& c = loadWindow()->controls();
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::loadError(13)});
    QVERIFY(Dialogs::shownTexts().first().startsWith(
        "There has been an error #13 while loading the main window. "));
    QCOMPARE(c.totalMoneyLabel->text(), QStringLiteral("£07.00"));
    // The unreadable disconnect time leaves autoDisconnectTime at 25.
    QCOMPARE(m_state->profile.autoDisconnectTime, qint16(25));
    QCOMPARE(StoredSettings::read("Default", "ISP Charges", "LastReset"),
             QStringLiteral("0")); // the rest still loaded
}

void tst_MainWindow::closingAsksAndNoKeepsTheWindow() {
    MainWindow* window = loadWindow();
    QSignalSpy ended(window, &MainWindow::programEnded);
    // The queued No answers the close question, so close() leaves the window shown and
    // programEnded silent.
    Dialogs::queueAnswer(QMessageBox::No);
    window->close();
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::closeQuestion()});
    QVERIFY(window->isVisible());
    QVERIFY(ended.isEmpty());

    Dialogs::queueAnswer(QMessageBox::Yes);
    // The exit command asks the question again. Answered Yes, it emits programEnded once, with 0
    // as its argument.
    window->unloadFor(MainWindow::UnloadMode::ExitCommand);
    QCOMPARE(Dialogs::shownTexts().size(), 2);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), 0);
}

void tst_MainWindow::closingSavesTheTotals() {
    StoredSettings::write("Default", "CumulativeTotal", "Money", "4.25");
    // A fractional last-reset day number is written back rounded: 45000.6 becomes 45001. On close
    // the alarm flag is cleared, and the charge rate in use, 1, is stored.
    StoredSettings::write("Default", "CumulativeTotal", "LastReset", "45000.6");
    StoredSettings::write("Default", "Alarm", "AlarmSounded", "True");
    MainWindow* window = loadWindow();
    window->close();
    QVERIFY(window->isUnloaded());
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("4.25"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "LastReset"),
             QStringLiteral("45001"));
    QCOMPARE(StoredSettings::read("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
    QCOMPARE(StoredSettings::read("Default", "Misc", "LastChargeRate"), QStringLiteral("1"));
}

void tst_MainWindow::sessionEndClosesWithoutAsking() {
    MainWindow* window = loadWindow();
    QSignalSpy ended(window, &MainWindow::programEnded);
    Dialogs::queueAnswer(QMessageBox::No); // would keep the window if it were asked
    window->hide();                        // living in the tray
    // A session end closes without the question, so the queued No is never used and the window
    // stays hidden.
    window->unloadFor(MainWindow::UnloadMode::SessionEnd);
    QVERIFY(Dialogs::shownTexts().isEmpty());
    QCOMPARE(ended.size(), 1);
    QVERIFY(!window->isVisible());
}

// The end of the session can't wait for the user's own close to finish.
void tst_MainWindow::sessionEndWhileTheCloseQuestionIsAskedStillCloses() {
    MainWindow* window = loadWindow();
    QSignalSpy ended(window, &MainWindow::programEnded);
    // The recorder's callback runs while the close question is on screen and starts a session-end
    // unload from inside it. Although the question is then answered No, the window ends unloaded,
    // with one programEnded.
    Dialogs::setWhileShown(
        [window](const QString&) { window->unloadFor(MainWindow::UnloadMode::SessionEnd); });
    Dialogs::queueAnswer(QMessageBox::No);
    window->close();
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::closeQuestion()});
    QVERIFY(window->isUnloaded());
    QCOMPARE(ended.size(), 1);
    QVERIFY(!window->isVisible());
}

void tst_MainWindow::failedRestartIsReported() {
    // The program path points at a file never created in the test folder, so the restart can't
    // start anything.
    m_state->programPath = m_folder->file(QStringLiteral("no-such-program"));
    MainWindow* window = loadWindow();
    QSignalSpy ended(window, &MainWindow::programEnded);
    // Change Profile asks for a restart. Its failure is reported as error #53, and the program
    // still ends once.
    QTest::mouseClick(window->controls().changeProfileButton, Qt::LeftButton);
    QVERIFY(m_state->restartRequested);
    QCOMPARE(Dialogs::shownTexts(), QStringList{StartupMessages::profileSwitchError(53)});
    QVERIFY(Dialogs::shownTexts().first().startsWith("Error #53 in profile switch code. "));
    QCOMPARE(ended.size(), 1);
}

void tst_MainWindow::restartStartsTheProgramWithTheRestartWord() {
    // A stand-in for the program that writes down its arguments.
    const QString program = m_folder->file(QStringLiteral("linktally"));
    const QString written = m_folder->file(QStringLiteral("arguments"));
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes each argument followed by '|' to the arguments file, so the file holds
        // exactly what the restart passed.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(written).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_state->programPath = program;
    MainWindow* window = loadWindow(2);
    QSignalSpy ended(window, &MainWindow::programEnded);
    QTest::mouseClick(window->controls().changeProfileButton, Qt::LeftButton);
    QVERIFY(Dialogs::shownTexts().isEmpty()); // no close question for a profile change
    QCOMPARE(ended.size(), 1);
    // Settings are saved before the program restarts, so LastChargeRate has a value.
    QVERIFY(!StoredSettings::read("Default", "Misc", "LastChargeRate").isEmpty());
    QFile arguments(written);
    // The restarted script runs apart from the test, so the test polls until the file has been
    // written.
    QTRY_VERIFY(arguments.exists() && arguments.size() > 0);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // Exactly one argument is passed, followed by the script's separator.
    QCOMPARE(arguments.readAll(), QByteArray("FVHEBEKLGHUFSBHFTVGPZLCV|"));
}

void tst_MainWindow::hiddenOnStartStaysShownWithoutATray() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("needs a desktop without a tray (offscreen)");
    // A stored -1 reads as true for HideOnStart, yet without a tray the window stays visible.
    StoredSettings::write("Default", "Misc", "HideOnStart", "-1");
    MainWindow* window = loadWindow();
    QVERIFY(m_state->profile.hideOnStart);
    QVERIFY(window->isVisible());
}

void tst_MainWindow::hideWithoutATrayMinimisesAndSaysSo() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("needs a desktop without a tray (offscreen)");
    MainWindow* window = loadWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPushButton* hide = window->controls().hideButton;
    QVERIFY(hide->isEnabled());
    // Without a tray the Hide button stays enabled, and its tooltip says it minimises.
    QVERIFY(hide->toolTip().contains(QStringLiteral("Minimises")));
    QTest::mouseClick(hide, Qt::LeftButton);
    QTRY_VERIFY(window->isMinimized());
    QVERIFY(window->isVisible()); // still on the task bar, to be brought back
}

void tst_MainWindow::firstKeyGoesToTheFirstCommand_data() {
    QTest::addColumn<QString>("detectAutomatically");
    QTest::addColumn<QString>("focused");
    // '0' is detection by hand, which focuses Start/Stop; '-1' is automatic detection, where the
    // first focus falls on View Log instead.
    QTest::newRow("by hand") << "0"
                             << "StartStop";
    QTest::newRow("automatic") << "-1"
                               << "cmdTallyscope";
}

// The first key a person presses in the new window: never a Reset.
void tst_MainWindow::firstKeyGoesToTheFirstCommand() {
    QFETCH(QString, detectAutomatically);
    QFETCH(QString, focused);
    StoredSettings::write("Default", "Misc", "Auto", detectAutomatically);
    MainWindow* window = loadWindow();
    // The focus is only given in an active window, so the test activates it and waits.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* first = QApplication::focusWidget();
    QVERIFY(first);
    QCOMPARE(first->objectName(), focused);
}

void tst_MainWindow::timersDriveTheMeter() {
    MainWindow* window = loadWindow();
    // Timer1 is the fast 500 ms tick that times the session; Timer2 is the 2 s tick that updates
    // the title and the tray tooltip.
    QCOMPARE(window->findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 500);
    QCOMPARE(window->findChild<QTimer*>(QStringLiteral("Timer2"))->interval(), 2000);
    QCOMPARE(window->controls().rateBox->currentText(), QStringLiteral("Daytime"));
    // Daytime is the rate in use after load, at £00.01 a minute.
    QCOMPARE(window->controls().costPerMinuteLabel->text(), QStringLiteral("£00.01"));

    m_line.connected();
    // The first tick after the line connects starts timing. After 600 s on the clock, the next
    // tick shows 10 minutes × 0.01 = £00.10, and the same 10 minutes are added to the cumulative
    // time.
    tick(window, "Timer1");
    QVERIFY(window->meter()->state().timing);
    m_clock.advance(600);
    tick(window, "Timer1");
    QCOMPARE(window->controls().sessionTimeLabel->text(), QStringLiteral("00:10:00"));
    QCOMPARE(window->controls().sessionMoneyLabel->text(), QStringLiteral("£00.10"));
    QCOMPARE(window->controls().totalTimeLabel->text(), QStringLiteral("00:10:00"));
    // Only the slow tick writes the session money into the title and into the tray tooltip, which
    // also names the profile.
    tick(window, "Timer2");
    QCOMPARE(window->windowTitle(), QStringLiteral("£00.10 - Linktally"));
    QCOMPARE(window->trayIcon()->toolTip(), QStringLiteral("Default - £00.10 - Linktally"));

    // A rate picked in the list applies on the next fast tick.
    window->controls().rateBox->setCurrentText(QStringLiteral("Weekend"));
    tick(window, "Timer1");
    // Weekend is rate 3, at £00.03 a minute.
    QCOMPARE(window->meter()->state().rateIndex, 3);
    QCOMPARE(window->controls().costPerMinuteLabel->text(), QStringLiteral("£00.03"));
}

// Reset on the 1st, it is noon on the 8th: 7.5 of December's 31 days gone.
// The tooltip follows the running connection.
void tst_MainWindow::cumulativeMoneyTooltipProjectsTheMonth() {
    LocaleGuard locale(QStringLiteral("en_GB"));
    // The wall clock is set again because earlier tests may have advanced the shared clock.
    m_clock.setWallClock(QDateTime(QDate(2025, 12, 8), QTime(12, 0)));
    StoredSettings::write("Default", "Country", "Double", "$");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "3.1");
    StoredSettings::write("Default", "CumulativeTotal", "LastReset",
                          QString::number(DayNumber::fromDate(QDate(2025, 12, 1))));
    MainWindow* window = loadWindow();
    QLabel* money = window->controls().totalMoneyLabel;
    // $3.10 over 7.5 days projects to 3.10 × 31 / 7.5 = 12.81.
    QCOMPARE(money->toolTip(), QStringLiteral("$03.10 since the reset on 01/12/2025. At that pace "
                                              "the cumulative total will be about $12.81 at the "
                                              "end of the month."));
    // What the pointer resting on the amount brings up.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Sending the ToolTip help event straight to the label makes Qt show its tooltip without any
    // real mouse movement.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), money->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(money, &hover);
    QTRY_COMPARE(QToolTip::text(), money->toolTip());

    m_line.connected();
    tick(window, "Timer1");
    m_clock.advance(600);
    tick(window, "Timer1");
    QCOMPARE(money->text(), QStringLiteral("$03.20"));
    // Ten minutes at 0.01 adds $0.10, and the elapsed time also grows by 600 s. So 3.20 × 31 /
    // (7.5 + 600/86400) ≈ 13.21, not the 13.23 a fixed 7.5 days would give.
    QCOMPARE(money->toolTip(), QStringLiteral("$03.20 since the reset on 01/12/2025. At that pace "
                                              "the cumulative total will be about $13.21 at the "
                                              "end of the month."));
}

void tst_MainWindow::closingEndsAndLogsATimedConnection() {
    StoredSettings::write("Default", "CumulativeTotal", "Money", "1");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "1000");
    StoredSettings::write("Default", "ISP Charges", "LastReset",
                          "12"); // this month's reset is done
    MainWindow* window = loadWindow();
    // The connection is given a name, which the log record must carry along with the profile name.
    m_line.connected(QStringLiteral("myisp"));
    tick(window, "Timer1");
    m_clock.advance(600);
    // No tick follows the clock's advance, so the session-end unload itself must count the last
    // 600 s before saving.
    window->unloadFor(MainWindow::UnloadMode::SessionEnd);

    QFile log(m_folder->file(QStringLiteral("log.dat")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray record = log.readAll();
    QVERIFY(record.contains("myisp"));
    QVERIFY(record.contains("Default"));
    // After 600 s at 0.01 a minute: time 600, money 1 + 0.10 = 1.1, and free time 1000 − 600 =
    // 400.
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Time"), QStringLiteral("600"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Money"), QStringLiteral("1.1"));
    QCOMPARE(StoredSettings::read("Default", "ISP Charges", "FreeTimeLeft"), QStringLiteral("400"));
    // Once the window has unloaded, the meter is no longer timing.
    QVERIFY(!window->meter()->state().timing);
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
