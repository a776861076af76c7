#include "AppState.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "ProgramIcon.h"
#include "ProgramOptions.h"
#include "ProgramStart.h"
#include "TerminationSignals.h"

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
    const ProgramOptions options = ProgramOptions::parse(argumentsOf(argc, argv));
    if (options.action != ProgramOptions::Action::Run)
        return options.answer(stdout, stderr);

    QApplication app(argc, argv);
    // No display name: X11 and Wayland would add it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("linktally"));
    QApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));
    QApplication::setWindowIcon(ProgramIcon::icon());
    Dialogs::setProgramTitle(ProgramIcon::title());
    // The program lives in the tray: a hidden window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);

    AppState state;
    state.commandLineWords = CommandLine::getCommandLineArgs(options.commandLine);
    state.programPath = QCoreApplication::applicationFilePath();

    ProgramStart programStart(state);
    QObject::connect(&programStart, &ProgramStart::programEnded, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });

    TerminationSignals signalsToEnd;
    QObject::connect(&signalsToEnd, &TerminationSignals::terminationRequested, &programStart,
                     &ProgramStart::endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &programStart,
                     [&programStart](QSessionManager&) { programStart.endSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &programStart,
                     &ProgramStart::endSession);

    QTimer::singleShot(0, &programStart, &ProgramStart::run);
    return app.exec();
}
