// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowControls.h"
#include "MeterRun.h"
#include "WindowPrompts.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

class Clock;
class LineSource;
class Meter;
class Calculator;
class TrayIcon;
class AboutBox;
class OptionsDialog;
struct AppState;

// The main window: shows the profile in use, the charge rate, the ISP
// figures and the totals of the meter, drives the meter with its two timers,
// passes on the person's commands and asks before it closes. The run itself
// (load, meter, save at exit) is MeterRun's; closing the window ends it and
// the program.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Why the window is being closed; only the user's own closes are
    // confirmed.
    enum class UnloadMode {
        CloseBox = 0,         // the title bar's close box
        ExitCommand = 1,      // the program's Exit command
        SessionEnd = 2,       // the desktop session ends, or a termination signal
        EndedFromOutside = 3, // ended from outside by the user
    };

    static constexpr int kHelpTopic = 1000;   // the Help button
    static constexpr int kF1HelpTopic = 1002; // F1 in the window

    // The meter reads the time from clock and watches line.
    MainWindow(AppState& state, Clock& clock, LineSource& line, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Brings the window and the meter up for the profile in use; shows at
    // most one load error message.
    void load();

    // Closes the window for the given reason: asks first when the user
    // closes it, then saves and ends the program (programEnded).
    void unloadFor(UnloadMode mode);
    // Shows the window, brought to the front (the tray's Show, or a second
    // start of the program).
    void showWindow();
    // Timing was started or stopped from outside the window (the bus).
    void showTiming(bool timing);

    const MainWindowControls& controls() const { return m_c; }
    bool isUnloaded() const { return m_unloaded; }
    TrayIcon* trayIcon() const { return m_tray; }
    Meter* meter() const { return m_run.meter(); }
    // The windows the commands opened, while they are open.
    OptionsDialog* optionsDialog() const;
    Calculator* calculator() const;
    AboutBox* aboutBox() const;

    // A click on the tray icon: the left button shows the window, the middle
    // one brings it forward and pops up the tray menu (the right one opens
    // it through the desktop); while one of the program's prompts is open
    // every click only beeps.
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    // The desktop opens the tray menu: while one of the program's prompts is
    // open its items are disabled and it beeps.
    void prepareTrayMenu();

Q_SIGNALS:
    // The program is to end (after the window has saved everything).
    void programEnded(int exitCode);
    // The load has finished (the splash can go).
    void loaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool mayClose(UnloadMode mode);
    void closeDown();

    void growToContents();
    void fitToContents(QSize atLeast);
    void showDisplay();
    void fillRateList();
    void showRateList();
    void showDetectionMode();
    void focusFirstCommand();
    void showTrayIcon();
    void connectMeter();
    void connectCommands();
    void connectTrayMenu();
    void toggleTiming();
    void toggleTimingFromTray();
    void startLogViewer();
    void showOptions();
    void showAbout();
    void showCalculator();
    void showStartStop(bool enabled, const QString& caption);
    void showFreeTimeWindow();
    void showAutoSelectEditor(int rate);
    void showHelp(int topic);
    void hideToTray();
    void explainHide();
    void showUnlessHiddenOnStart();
    void startTimers();
    void restartForProfileChange();
    void showError(const QString& message);

    AppState& m_state;
    MainWindowControls m_c;
    WindowPrompts m_prompts;
    MeterRun m_run;
    TrayIcon* m_tray = nullptr;
    QPointer<OptionsDialog> m_options;
    QPointer<Calculator> m_calculator;
    QPointer<AboutBox> m_about;
    QTimer* m_fastTimer;
    QTimer* m_slowTimer;
    UnloadMode m_unloadMode = UnloadMode::CloseBox;
    bool m_unloaded = false;
};
