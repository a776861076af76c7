// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramStart.h"

#include "AppState.h"
#include "CommandLine.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "LineSourceFactory.h"
#include "MainWindow.h"
#include "Meter.h"
#include "MeterBus.h"
#include "ModalPrompts.h"
#include "ProfileChoice.h"
#include "ProfileChooser.h"
#include "ProfileList.h"
#include "RegistryError.h"
#include "RegistryStore.h"
#include "SessionState.h"
#include "SingleInstance.h"
#include "SplashWindow.h"
#include "StartupMessages.h"

#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int kSplashMs = 2000;
constexpr int kExitFailure = 1;
} // namespace

ProgramStart::ProgramStart(AppState& state, QObject* parent)
    : QObject(parent)
    , m_state(state) {}

ProgramStart::~ProgramStart() = default;

ProfileChooser* ProgramStart::chooser() const {
    return m_chooser;
}

int ProgramStart::splashMilliseconds() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LINKTALLY_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : kSplashMs;
}

void ProgramStart::run() {
    if (!m_state.profileSelected) {
        if (!prepareDataFolder() || !claimSingleInstance() || !storeIsHealthy())
            return;
        m_splashStart.start();
        showSplash();
        readProfiles();
        if (m_state.profileCount == 1) {
            m_state.selectProfile(1);
        } else {
            if (!selectProfileByCommandLine()) {
                showChooser(); // it runs again once the user has chosen
                return;
            }
        }
    }
    if (!m_state.profileSelected) {
        Dialogs::message(nullptr, StartupMessages::profileNotSelected(), QMessageBox::Critical);
        end(kExitFailure);
        return;
    }
    loadWhenTheSplashHasBeenUp();
}

bool ProgramStart::prepareDataFolder() {
    const QString folder = DataFolder::path();
    if (!DataFolder::ensureExists())
        return refuseStart(StartupMessages::dataFolderError(folder));
    if (!DataFolder::isWritable())
        return refuseStart(StartupMessages::readOnlyDataFolder(folder));
    return true;
}

bool ProgramStart::claimSingleInstance() {
    m_instance = std::make_unique<SingleInstance>();
    switch (m_instance->tryAcquire()) {
    case SingleInstance::Claim::Ours:
        return true;
    case SingleInstance::Claim::Unusable:
        return refuseStart(StartupMessages::lockFileError(m_instance->errorString()));
    case SingleInstance::Claim::HeldByOther:
        break;
    }
    if (CommandLine::isRestart(m_state.commandLineWords)) {
        // The copy that started us is still closing; the lock becomes ours
        // when it has gone.
        m_instance->acquireWhenFree();
        return true;
    }
    // The running copy comes forward; only when it can't be asked is the
    // person told.
    if (SingleInstance::askRunningCopyToShow()) {
        end(0);
        return false;
    }
    return refuseStart(StartupMessages::alreadyRunning());
}

bool ProgramStart::refuseStart(const QString& message) {
    Dialogs::message(nullptr, message, QMessageBox::Critical);
    end(kExitFailure);
    return false;
}

bool ProgramStart::storeIsHealthy() {
    const RegistryStore& store = RegistryStore::current();
    if (store.healthError().isEmpty())
        return true;
    // The details go to standard error: a long message box would push its
    // OK button off the screen.
    if (!store.healthDetails().isEmpty())
        std::fprintf(stderr, "linktally: %s\n", qUtf8Printable(store.healthDetails()));
    return refuseStart(StartupMessages::damagedStore(store.healthError()));
}

void ProgramStart::showSplash() {
    m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
}

void ProgramStart::reportError(qint32 number, const QString& description) {
    Dialogs::message(nullptr, StartupMessages::subMainError(number, description),
                     QMessageBox::Critical);
}

void ProgramStart::readProfiles() {
    m_state.profileIndex = 0;
    ProfileList profiles;
    try {
        profiles = ProfileList::read(m_state.settings);
    } catch (const RegistryError& e) {
        reportError(e.number(), e.description());
        // Go on with the one profile every store starts with.
        profiles.names = QStringList{QStringLiteral("Default")};
    }
    m_state.profileNames = profiles.names;
    m_state.profileCount = qint16(profiles.count());
}

bool ProgramStart::selectProfileByCommandLine() {
    const int index = profileNamedOnCommandLine(m_state.commandLineWords, m_state.profileNames);
    if (index == 0)
        return false;
    m_state.selectProfile(index);
    return true;
}

void ProgramStart::showChooser() {
    m_chooser = new ProfileChooser(m_state.profileNames);
    connect(m_chooser, &ProfileChooser::profileChosen, this, [this](int index) {
        m_state.selectProfile(index);
        run();
    });
    connect(m_chooser, &ProfileChooser::closedWithoutChoice, this, [this] { end(0); });
    m_splash->makeRoomForChooser(m_chooser->height());
    m_chooser->show();
}

// The logo stays up at least this long (a monotonic clock, so midnight
// doesn't matter), with the event loop running so that it is painted; an
// end of the program meanwhile loads nothing.
void ProgramStart::loadWhenTheSplashHasBeenUp() {
    const qint64 left = splashMilliseconds() - m_splashStart.elapsed();
    if (left <= 0) {
        loadMainWindow();
        return;
    }
    QTimer::singleShot(int(left), this, [this] {
        if (!m_ending)
            loadMainWindow();
    });
}

void ProgramStart::loadMainWindow() {
    m_line = createLineSource();
    m_main = std::make_unique<MainWindow>(m_state, m_clock, *m_line);
    connect(m_main.get(), &MainWindow::loaded, this, [this] {
        m_splash.reset();
        publishOnBus();
    });
    connect(m_main.get(), &MainWindow::programEnded, this, &ProgramStart::end);
    if (m_instance)
        connect(m_instance.get(), &SingleInstance::showRequested, m_main.get(),
                &MainWindow::showWindow);
    m_main->load();
}

// Scripts and panels reach the meter over the session bus; without it
// the program works as before.
void ProgramStart::publishOnBus() {
    m_bus = std::make_unique<MeterBus>(*m_main->meter(), m_state.profile, *m_line, m_clock,
                                       m_state.currentProfileName());
    const std::optional<QString> note = m_bus->registerOn(QDBusConnection::sessionBus());
    if (!m_bus->isOnBus()) {
        std::fprintf(
            stderr, "linktally: %s\n",
            qUtf8Printable(
                tr("scripts and panels can't reach this copy: %1").arg(note.value_or(QString()))));
        m_bus.reset();
        return;
    }
    if (note)
        std::fprintf(stderr, "linktally: %s\n", qUtf8Printable(*note));
    connect(m_bus.get(), &MeterBus::showWindowRequested, m_main.get(), &MainWindow::showWindow);
    connect(m_bus.get(), &MeterBus::timingToggled, m_main.get(), &MainWindow::showTiming);
}

void ProgramStart::rememberForSession(QSessionManager& manager) {
    if (!m_main || m_main->isUnloaded())
        return; // nothing to restore but the start itself
    const QString id = manager.sessionId();
    if (SessionState::save(id, !m_main->isVisible()))
        manager.setDiscardCommand(
            {QStringLiteral("rm"), QStringLiteral("-f"), SessionState::filePath(id)});
}

void ProgramStart::endSession() {
    if (m_ending)
        return;
    // Nobody is waited for: whatever asks a person is closed as dismissed,
    // and the program closes once the answers have been taken.
    ModalPrompts::endAll([self = QPointer<ProgramStart>(this)] {
        if (self)
            self->closeForSessionEnd();
    });
}

void ProgramStart::closeForSessionEnd() {
    if (m_main && !m_main->isUnloaded()) {
        m_main->unloadFor(MainWindow::UnloadMode::SessionEnd);
        return;
    }
    end(0);
}

void ProgramStart::end(int exitCode) {
    if (m_ending)
        return;
    m_ending = true;
    Q_EMIT programEnded(exitCode);
}
