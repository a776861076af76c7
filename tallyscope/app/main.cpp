#include "Dialogs.h"
#include "EnvironmentHelp.h"
#include "ExportCommand.h"
#include "ProgramCommandLine.h"
#include "RegistryStore.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// Options that QApplication itself takes; they are accepted and left to it.
// Its -reverse is declared with the export options.
void acceptToolkitOptions(QCommandLineParser& parser) {
    const char* withValue[] = {"platform",        "platformpluginpath",
                               "platformtheme",   "plugin",
                               "style",           "stylesheet",
                               "qwindowgeometry", "qwindowtitle",
                               "qwindowicon",     "display",
                               "geometry",        "title",
                               "session",         "name"};
    // --help-all is the toolkit's other name for --help.
    const char* flags[] = {"widgetcount", "nograb", "dograb", "sync", "help-all"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

const QString kProgram = QStringLiteral("tallyscope");

// The options, then the environment and the manual page.
QString helpText(const ProgramCommandLine& line) {
    return line.optionsHelp() +
           EnvironmentHelp::section(QStringLiteral("Environment"),
                                    EnvironmentHelp::dataFolder() +
                                        EnvironmentHelp::messageAids()) +
           EnvironmentHelp::manualPointer(kProgram);
}

// Without the program name.
QStringList arguments(int argc, char** argv) {
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The settings store is shared with linktally; a damaged file or another
// program's database is reported (details on standard error) and left alone.
QString storeProblem() {
    const RegistryStore& store = RegistryStore::current();
    if (store.healthError().isEmpty())
        return {};
    std::fprintf(stderr, "tallyscope: %s\n", qUtf8Printable(store.healthError()));
    if (!store.healthDetails().isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(store.healthDetails()));
    return store.healthError();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("tallyscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));

    // Read before any window system is needed, so --help works anywhere.
    ProgramCommandLine line(kProgram);
    QCommandLineParser& parser = line.parser();
    parser.setApplicationDescription(
        QStringLiteral("Linktally log viewer: lists, filters and edits the log of "
                       "connections kept by linktally. With --export it writes the "
                       "log entries to a file instead, without a window."));
    const ExportCommand exportCommand(parser);
    acceptToolkitOptions(parser);
    ProgramCommandLine::Request request = line.parse(arguments(argc, argv));
    if (request == ProgramCommandLine::Request::Run && parser.isSet(QStringLiteral("help-all")))
        request = ProgramCommandLine::Request::Help;
    if (request != ProgramCommandLine::Request::Run)
        return line.answer(request, helpText(line), stdout, stderr);
    if (!line.words().isEmpty())
        return ProgramCommandLine::reportBadArguments(
            kProgram, QStringLiteral("unexpected argument '%1'").arg(line.words().first()), stderr);

    if (exportCommand.requested(parser)) {
        // No window and no display: the export runs in scripts and over ssh.
        QCoreApplication app(argc, argv);
        if (!storeProblem().isEmpty())
            return 1;
        return exportCommand.run(parser, stdout, stderr);
    }
    if (const QString stray = exportCommand.strayOption(parser); !stray.isEmpty()) {
        return ProgramCommandLine::reportBadArguments(
            kProgram, QStringLiteral("--%1 needs --export").arg(stray), stderr);
    }

    QApplication app(argc, argv);
    Dialogs::setProgramTitle(QStringLiteral("Tallyscope"));
    if (const QString problem = storeProblem(); !problem.isEmpty()) {
        Dialogs::message(nullptr, problem, QMessageBox::Critical);
        return 1;
    }
    auto* window = new ViewerWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
