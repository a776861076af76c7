#include "ProgramOptions.h"

#include "CommandLine.h"

ProgramOptions ProgramOptions::parse(const QStringList& arguments) {
    ProgramOptions options;
    // "--" ends the options: every word after it is a word of the run, so a
    // profile whose name starts with "-" can be named.
    const qsizetype optionsEnd = arguments.indexOf(QStringLiteral("--"));
    const QStringList optionWords = optionsEnd < 0 ? arguments : arguments.first(optionsEnd);
    for (const QString& argument : optionWords) {
        if (argument == u"--help" || argument == u"-h") {
            options.action = Action::Help;
            return options;
        }
        if (argument == u"--version") {
            options.action = Action::Version;
            return options;
        }
        if (argument.startsWith(u'-') && options.unknownOption.isEmpty())
            options.unknownOption = argument;
    }
    if (!options.unknownOption.isEmpty())
        options.action = Action::UnknownOption;
    QStringList runWords = arguments;
    if (optionsEnd >= 0)
        runWords.removeAt(optionsEnd);
    options.commandLine = CommandLine::fromArguments(runWords);
    return options;
}

QString ProgramOptions::helpText() {
    return QStringLiteral(
        "Usage: linktally [--] [PROFILE]\n"
        "Times dial-up connections and keeps their cost, from an icon in the tray.\n"
        "\n"
        "  PROFILE     use the profile of that name (letter case and surrounding\n"
        "              blanks don't matter); without it, or when no word names a\n"
        "              profile, the program asks which profile to use\n"
        "  --          end of options: a PROFILE after it may start with \"-\"\n"
        "  --help      show this text and end\n"
        "  --version   show the version and end\n"
        "\n"
        "Settings and log live in $LINKTALLY_HOME, else $XDG_DATA_HOME/linktally\n"
        "(normally ~/.local/share/linktally). Only one copy runs at a time.\n"
        "\n"
        "Testing aids (environment):\n"
        "  LINKTALLY_AUTO_ANSWER=yes|no  show no message or question: print each to\n"
        "                                standard error and answer it yes (OK) or no\n"
        "  LINKTALLY_SPLASH_MS=N         keep the start-up logo up N ms instead of 2000\n");
}

QString ProgramOptions::versionText() {
    return QStringLiteral("linktally " LINKTALLY_VERSION "\n");
}
