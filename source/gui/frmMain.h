#pragma once

#include "LoadReport.h"
#include "MainWindowControls.h"
#include "WindowPrompts.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class Clock;
class LineSource;
class LogWriter;
class Meter;
class QSystemTrayIcon;
struct AppState;

// The main window: shows the profile in use, the charge rate, the ISP
// figures and the totals of the meter, drives the meter with its two timers,
// and ends the program when it is closed.
class frmMain : public QWidget {
    Q_OBJECT
public:
    // Why the window is being closed; only the user's own closes are
    // confirmed.
    enum class UnloadMode {
        ControlMenu = 0, // the title bar's close box
        Code = 1,        // the program's Exit command
        SessionEnd = 2,  // the desktop session ends, or a termination signal
        TaskManager = 3, // ended from outside by the user
    };

    static constexpr int kHeightOneProfile = 5820;   // twips
    static constexpr int kHeightSeveralProfiles = 6720;

    // The meter reads the time from clock and watches line.
    frmMain(AppState& state, Clock& clock, LineSource& line, QWidget* parent = nullptr);
    ~frmMain() override;

    // Brings the window and the meter up for the profile in use; shows at
    // most one load error message.
    void Form_Load();

    // Closes the window for the given reason: asks first when the user
    // closes it, then saves and ends the program (programEnded).
    void unloadFor(UnloadMode mode);

    const MainWindowControls& controls() const { return m_c; }
    bool isUnloaded() const { return m_unloaded; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    Meter* meter() const { return m_meter.get(); }

Q_SIGNALS:
    // The program is to end (after the window has saved everything).
    void programEnded(int exitCode);
    // The load has finished (the splash can go).
    void loaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Form_QueryUnload(UnloadMode mode);
    void Form_Unload();

    void layoutForProfileCount();
    void loadSettings();
    void forgetBaseProfile();
    void startMeter();
    void showDisplay();
    void fillRateList();
    void showDetectionMode();
    void showTrayIcon();
    void hideToTray();
    void showUnlessHiddenOnStart();
    void startTimers();
    void saveRunningTotals();
    void restartForProfileChange();
    void reportLoadError(qint32 number, const QString& description);
    void reportSaveErrors(const LoadReport& report);

    AppState& m_state;
    MainWindowControls m_c;
    Clock& m_clock;
    LineSource& m_line;
    WindowPrompts m_prompts;
    std::unique_ptr<LogWriter> m_log;
    std::unique_ptr<Meter> m_meter;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_timer1;
    QTimer* m_timer2;
    LoadReport m_loadErrors;
    UnloadMode m_unloadMode = UnloadMode::ControlMenu;
    bool m_unloaded = false;
};
