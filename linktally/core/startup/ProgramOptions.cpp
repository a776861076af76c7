#include "ProgramOptions.h"

#include "CommandLine.h"
#include "ProgramCommandLine.h"

namespace {

const QString kProgram = QStringLiteral("linktally");

} // namespace

ProgramOptions ProgramOptions::parse(const QStringList& arguments) {
    ProgramCommandLine line(kProgram);
    // A session manager restores the program with -session, and a user may
    // choose -platform or -style: QApplication reads them itself.
    line.acceptToolkitOptions();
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
        options.error = line.error();
        break;
    case ProgramCommandLine::Request::Run:
        // The words after "--" count too: a profile named "-x" can be chosen.
        options.commandLine = CommandLine::fromArguments(line.words());
        break;
    }
    return options;
}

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
        break;
    }
    return ProgramCommandLine::Done;
}

QString ProgramOptions::helpText() {
    return QStringLiteral(
        "Usage: linktally [--] [PROFILE]\n"
        "Times dial-up connections and keeps their cost, from an icon in the tray.\n"
        "\n"
        "  PROFILE        use the profile of that name (letter case and surrounding\n"
        "                 blanks don't matter); without it, or when no word names a\n"
        "                 profile, the program asks which profile to use\n"
        "  --             end of options: a PROFILE after it may start with \"-\"\n"
        "  -h, --help     show this text and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "Settings and log live in $LINKTALLY_HOME, else $XDG_DATA_HOME/linktally\n"
        "(normally ~/.local/share/linktally). Only one copy runs at a time.\n"
        "\n"
        "Testing aids (environment):\n"
        "  LINKTALLY_AUTO_ANSWER=yes|no  show no message or question: print each to\n"
        "                                standard error and answer it yes (OK) or no\n"
        "  LINKTALLY_SPLASH_MS=N         keep the start-up logo up N ms instead of 2000\n");
}
