// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SystemClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>

struct AppState;
class LineSource;
class MeterBus;
class SingleInstance;
class ProfileChooser;
class MainWindow;
class QSessionManager;
class SplashWindow;

// The program's start: one copy only, the logo, the profile of this run
// (the only one, one named on the command line, or the one the user picks)
// and the main window. Ends the program through programEnded.
class ProgramStart : public QObject {
    Q_OBJECT
public:
    explicit ProgramStart(AppState& state, QObject* parent = nullptr);
    ~ProgramStart() override;

    // Entered once at start and again when the profile has been chosen.
    void run();

    // The desktop session ends or a termination signal came: every open
    // prompt is closed as dismissed and nothing more is asked; then the main
    // window closes (a timed connection is ended and logged, the totals
    // saved); before it exists the program simply ends.
    void endSession();

    // The desktop session saves its state: remembers whether the main window
    // is in the tray, for the session to restore it there.
    void rememberForSession(QSessionManager& manager);

    MainWindow* mainWindow() const { return m_main.get(); }
    ProfileChooser* chooser() const;

    // How long the logo stays up at least: 2 s, or LINKTALLY_SPLASH_MS.
    static int splashMilliseconds();

Q_SIGNALS:
    void programEnded(int exitCode);

private:
    bool prepareDataFolder();
    bool claimSingleInstance();
    bool storeIsHealthy();
    // Shows why the program can't start and ends it with a failure.
    bool refuseStart(const QString& message);
    void showSplash();
    void readProfiles();
    bool selectProfileByCommandLine();
    void showChooser();
    void loadWhenTheSplashHasBeenUp();
    void loadMainWindow();
    void publishOnBus();
    void closeForSessionEnd();
    void end(int exitCode);
    void reportError(qint32 number, const QString& description);

    AppState& m_state;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<SplashWindow> m_splash;
    QPointer<ProfileChooser> m_chooser;
    SystemClock m_clock;
    std::unique_ptr<LineSource> m_line;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<MeterBus> m_bus; // goes before the window and its meter
    QElapsedTimer m_splashStart;
    bool m_ending = false; // programEnded has been emitted
};
