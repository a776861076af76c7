// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppState.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "MeterStatus.h"
#include "ProgramIcon.h"
#include "ProgramOptions.h"
#include "ProgramStart.h"
#include "SessionState.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    Translations::load(
        {QStringLiteral("common"), QStringLiteral("linktally-core"), QStringLiteral("linktally")});
    const QStringList arguments = argumentsOf(argc, argv);
    const ProgramOptions options = ProgramOptions::parse(arguments);
    if (options.action == ProgramOptions::Action::Status) {
        // No window: a panel or a script asks, with or without a display.
        QCoreApplication app(argc, argv);
        Translations::install();
        return MeterStatus::print(CommandLine::getCommandLineArgs(options.commandLine),
                                  options.json, stdout, stderr);
    }
    if (options.action != ProgramOptions::Action::Run)
        return options.answer(stdout, stderr);
    // Checked before the toolkit starts, which would abort without a display.
    if (!WindowSystem::hasDisplay(arguments, QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(WindowSystem::noDisplayText(QStringLiteral("linktally"))),
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    Translations::install();
    // No display name: X11 and Wayland would add it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("linktally"));
    QApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));
    ProgramIcon::applyToProgram();
    Dialogs::setProgramTitle(ProgramIcon::title());
    // The program lives in the tray: a hidden window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);

    AppState state;
    state.commandLineWords = CommandLine::getCommandLineArgs(options.commandLine);
    state.programPath = QCoreApplication::applicationFilePath();
    if (app.isSessionRestored())
        state.startInTray = SessionState::restoredInTray(app.sessionId()).value_or(false);

    ProgramStart programStart(state);
    QObject::connect(&programStart, &ProgramStart::programEnded, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });

    TerminationSignals signalsToEnd;
    QObject::connect(&signalsToEnd, &TerminationSignals::terminationRequested, &programStart,
                     &ProgramStart::endSession);
    // The session ends: what it needs to restore the program is kept, then
    // the program closes as at a termination signal.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &programStart,
                     &ProgramStart::rememberForSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &programStart,
                     [&programStart](QSessionManager& manager) {
                         programStart.rememberForSession(manager);
                         programStart.endSession();
                     });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &programStart,
                     &ProgramStart::endSession);

    QTimer::singleShot(0, &programStart, &ProgramStart::run);
    return app.exec();
}
