// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramOptions.h"

#include "CommandLine.h"
#include "EnvironmentHelp.h"
#include "ProgramCommandLine.h"
#include "Translations.h"

namespace {

const QString kProgram = QStringLiteral("linktally");

// The command line is read before the application object exists.
QString text(const char* sourceText) {
    // Goes through Translations::text rather than QCoreApplication::translate.
    return Translations::text("ProgramOptions", sourceText);
}

} // namespace

ProgramOptions ProgramOptions::parse(const QStringList& arguments) {
    ProgramCommandLine line(kProgram);
    // Only these two options are this program's own. Help and version come back from
    // ProgramCommandLine::parse as requests of their own.
    const QCommandLineOption status(QStringLiteral("status"));
    const QCommandLineOption json(QStringLiteral("json"));
    line.addOption(status);
    line.addOption(json);
    // A session manager restores the program with -session, and a user may
    // choose -platform or -style: QApplication reads them itself.
    line.acceptToolkitOptions();
    // Starts as Action::Run; only the switch below changes the action.
    ProgramOptions options;
    switch (line.parse(arguments)) {
    case ProgramCommandLine::Request::Help:
        options.action = Action::Help;
        break;
    case ProgramCommandLine::Request::Version:
        options.action = Action::Version;
        break;
    case ProgramCommandLine::Request::BadArguments:
        options.action = Action::BadArguments;
        // The parser's message is kept so that answer can print it through reportBadArguments.
        options.error = line.error();
        break;
    case ProgramCommandLine::Request::Run:
        // The words after "--" count too: a profile named "-x" can be chosen.
        options.commandLine = CommandLine::fromArguments(line.words());
        // Read even without --status, so that --json on its own can be caught just below.
        options.json = line.parser().isSet(json);
        // --status decides the action. --json alone, as in "--json work", turns the run into
        // BadArguments with its own message.
        if (line.parser().isSet(status)) {
            options.action = Action::Status;
        } else if (options.json) {
            options.action = Action::BadArguments;
            options.error = text(QT_TRANSLATE_NOOP("ProgramOptions", "--json goes with --status"));
        }
        break;
    }
    return options;
}

// Run and Status print nothing here and return Done, which leaves the next step to the caller.
// Help and Version go to out. BadArguments leaves the wording and the exit status to
// reportBadArguments.
int ProgramOptions::answer(std::FILE* out, std::FILE* err) const {
    switch (action) {
    case Action::Help:
        std::fputs(qUtf8Printable(helpText()), out);
        return ProgramCommandLine::Done;
    case Action::Version:
        std::fputs(qUtf8Printable(ProgramCommandLine::versionText(kProgram)), out);
        return ProgramCommandLine::Done;
    case Action::BadArguments:
        return ProgramCommandLine::reportBadArguments(kProgram, error, err);
    case Action::Run:
    case Action::Status:
        break;
    }
    // Reached only by Run and Status, which break out of the switch.
    return ProgramCommandLine::Done;
}

QString ProgramOptions::helpText() {
    using EnvironmentHelp::Variable;
    // The environment list begins with the data-folder entries from EnvironmentHelp::dataFolder,
    // then adds this program's own two variables.
    const QList<Variable> environment =
        EnvironmentHelp::dataFolder() +
        QList<Variable>{{QStringLiteral("XDG_CONFIG_HOME"),
                         text(QT_TRANSLATE_NOOP("ProgramOptions",
                                                "the autostart entry's base; default ~/.config"))},
                        {QStringLiteral("LINKTALLY_LINE=ppp|networkmanager|auto"),
                         text(QT_TRANSLATE_NOOP("ProgramOptions",
                                                "how the line is watched; auto (the default)\n"
                                                "uses NetworkManager when it runs on the\n"
                                                "system bus"))}};
    // The defaults named in these texts (2000 ms, 60 s) are help wording only; nothing here reads
    // the variables.
    const QList<Variable> testingAids =
        EnvironmentHelp::messageAids() +
        QList<Variable>{
            {QStringLiteral("LINKTALLY_SPLASH_MS=N"),
             text(QT_TRANSLATE_NOOP("ProgramOptions", "keep the start-up logo up N ms, not 2000"))},
            {QStringLiteral("LINKTALLY_TOTALS_WRITEBACK_S=N"),
             text(QT_TRANSLATE_NOOP("ProgramOptions",
                                    "save the totals every N s while timing, not 60"))}};
    // One translatable string, so a translation carries its own column alignment and line breaks.
    const QString usage = text(QT_TRANSLATE_NOOP(
        "ProgramOptions",
        "Usage: linktally [--] [PROFILE]\n"
        "       linktally --status [--json] [--] [PROFILE]\n"
        "Times dial-up connections and keeps their cost, from an icon in the tray.\n"
        "\n"
        "  PROFILE        use the profile of that name (letter case and surrounding\n"
        "                 blanks don't matter); without it, or when no word names a\n"
        "                 profile, the program asks which profile to use\n"
        "  --             end of options: a PROFILE after it may start with \"-\"\n"
        "  --status       print the figures of the copy running in this session (asked\n"
        "                 over the session bus), or when none runs the stored totals\n"
        "                 of the profile a start would use; needs no display\n"
        "  --json         with --status: print them as one JSON object\n"
        "  -h, --help     show this text and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "Settings and log live in the data folder. Only one copy runs at a time.\n"));
    // Joined in a fixed order: usage, the environment section without a title, the titled testing
    // aids, then the pointer to the manual.
    return usage + EnvironmentHelp::section(environment) +
           EnvironmentHelp::section(
               text(QT_TRANSLATE_NOOP("ProgramOptions", "Testing aids (environment)")),
               testingAids) +
           EnvironmentHelp::manualPointer(kProgram);
}
