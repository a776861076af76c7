// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "EnvironmentHelp.h"
#include "ExportCommand.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"
#include "RegistryStore.h"
#include "ReportCommand.h"
#include "Translations.h"
#include "ViewerWindow.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// The name used in error prefixes, bad-argument messages and the manual pointer.
const QString kProgram = QStringLiteral("tallyscope");

// A text of this file, also before the application object exists.
QString text(const char* sourceText) {
    return Translations::text("main", sourceText);
}

// The options, then the environment and the manual page.
QString helpText(const ProgramCommandLine& line) {
    // Built as the options, then an environment section about the data folder and message aids,
    // then the manual pointer.
    return line.optionsHelp() +
           EnvironmentHelp::section(EnvironmentHelp::dataFolder() +
                                    EnvironmentHelp::messageAids()) +
           EnvironmentHelp::manualPointer(kProgram);
}

// Without the program name.
QStringList arguments(int argc, char** argv) {
    QStringList list;
    // Starts at 1 to skip argv[0].
    for (int i = 1; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The settings store is shared with linktally; a damaged file or another
// program's database is reported (details on standard error) and left alone.
QString storeProblem() {
    // An empty healthError means the store is usable; details go to stderr only when present, and
    // only the error line is returned.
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
    // Name and version are set before the command line is parsed, so a version request can already
    // be answered.
    QCoreApplication::setApplicationName(QStringLiteral("tallyscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));
    Translations::load({QStringLiteral("common"), QStringLiteral("tallyscope-core"),
                        QStringLiteral("tallyscope")});

    // Read before any window system is needed, so --help works anywhere.
    ProgramCommandLine line(kProgram);
    QCommandLineParser& parser = line.parser();
    parser.setApplicationDescription(
        text(QT_TRANSLATE_NOOP("main", "Linktally log viewer: lists, filters and edits the log of "
                                       "connections kept by linktally. With --export it writes the "
                                       "log entries to a file instead, and with --report it adds "
                                       "them up by day, month or weekday, without a window.")));
    parser.addPositionalArgument(
        text(QT_TRANSLATE_NOOP("main", "FILE")),
        text(QT_TRANSLATE_NOOP(
            "main", "Show this log instead of log.dat in the data folder (saved back to it).")),
        text(QT_TRANSLATE_NOOP("main", "[FILE]")));
    // Both commands add their options to the parser before it runs; the report command is given
    // the export command as well.
    const ExportCommand exportCommand(parser);
    const ReportCommand reportCommand(parser, exportCommand);
    // Its -reverse is declared with the export options.
    line.acceptToolkitOptions({QStringLiteral("reverse")});
    const ProgramCommandLine::Request request = line.parse(arguments(argc, argv));
    // Any request other than Run is answered on stdout or stderr and the program ends without
    // creating an application object.
    if (request != ProgramCommandLine::Request::Run)
        return line.answer(request, helpText(line), stdout, stderr);
    // One word: the log to open instead of the data folder's (FILE).
    const QStringList words = line.words();
    const bool exporting = exportCommand.requested(parser);
    const bool reporting = reportCommand.requested(parser);
    // Asking for both is a usage error.
    if (exporting && reporting) {
        return ProgramCommandLine::reportBadArguments(
            kProgram, text(QT_TRANSLATE_NOOP("main", "--export and --report go one at a time")),
            stderr);
    }
    const bool windowless = exporting || reporting;
    // Windowless runs accept no word; the window accepts one. For example, tallyscope a.dat b.dat
    // reports b.dat as unexpected.
    if (words.size() > (windowless ? 0 : 1)) {
        const QString extra = words.at(windowless ? 0 : 1);
        return ProgramCommandLine::reportBadArguments(
            kProgram, text(QT_TRANSLATE_NOOP("main", "unexpected argument '%1'")).arg(extra),
            stderr);
    }

    if (windowless) {
        // No window and no display: export and report run in scripts and over ssh.
        QCoreApplication app(argc, argv);
        Translations::install();
        // A damaged store ends the run with 1 after storeProblem has printed it.
        if (!storeProblem().isEmpty())
            return 1;
        return exporting ? exportCommand.run(parser, stdout, stderr)
                         : reportCommand.run(parser, stdout, stderr);
    }
    // Checked only in window mode: an export-only option without --export or --report is rejected.
    if (const QString stray = exportCommand.strayOption(parser); !stray.isEmpty()) {
        return ProgramCommandLine::reportBadArguments(
            kProgram, text(QT_TRANSLATE_NOOP("main", "--%1 needs --export or --report")).arg(stray),
            stderr);
    }

    QString logPath;
    if (!words.isEmpty()) {
        const QFileInfo file(words.first());
        // A missing file fails before the toolkit starts.
        if (!file.exists()) {
            std::fprintf(
                stderr, "tallyscope: %s\n",
                qUtf8Printable(
                    text(QT_TRANSLATE_NOOP("main", "%1: no such file")).arg(words.first())));
            return ProgramCommandLine::Failed;
        }
        // Stored as an absolute path, so the window does not depend on the working folder.
        logPath = file.absoluteFilePath();
    }

    // Checked before the toolkit starts, which would abort without a display.
    if (!WindowSystem::hasDisplay(arguments(argc, argv),
                                  QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(WindowSystem::noDisplayText(
                       kProgram,
                       text(QT_TRANSLATE_NOOP("main", "tallyscope --export works without one")))),
                   stderr);
        return ProgramCommandLine::Failed;
    }

    // QApplication is created only after the display check has passed.
    QApplication app(argc, argv);
    Translations::install();
    ProgramIdentity::apply();
    Dialogs::setProgramTitle(QStringLiteral("Tallyscope"));
    // In window mode the store problem is also shown in a dialog before exiting with 1.
    if (const QString problem = storeProblem(); !problem.isEmpty()) {
        Dialogs::message(nullptr, problem, QMessageBox::Critical);
        return 1;
    }
    // With WA_DeleteOnClose the window deletes itself when closed, and exec returns once the last
    // window has closed.
    auto* window = logPath.isEmpty() ? new ViewerWindow : new ViewerWindow(logPath);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
