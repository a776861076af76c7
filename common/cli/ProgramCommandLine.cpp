// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramCommandLine.h"

#include "Translations.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The word that ends the options: withNumbersAsWords inserts it, unknownOptionWord stops at it,
// and optionName strips two dashes from any argument starting with it.
const QString kEndOfOptions = QStringLiteral("--");

// QCommandLineParser's own texts. It translates them only through an
// application object, and the programs read their command line before one
// exists; Qt's catalog holds their translations.
const char* const kParserContext = "QCommandLineParser";
// Each form has exactly one %1; translatedParserError matches an error against them in this order.
const char* const kParserErrors[] = {"Missing value after '%1'.", "Unexpected value after '%1'.",
                                     "Unknown option '%1'.", "Unknown options: %1."};

QString parserText(const char* sourceText) {
    return Translations::text(kParserContext, sourceText);
}

// The parser's English error in the language shown.
QString translatedParserError(const QString& error) {
    // With an application object the parser has already translated its error, so it is returned as
    // it stands.
    if (QCoreApplication::instance())
        return error;
    for (const char* form : kParserErrors) {
        const QString english = QString::fromUtf8(form);
        // Splitting at %1 gives the text on each side, e.g. "Unknown option '" and "'.". An error
        // such as "Unknown option 'x'." that starts and ends with them has its middle, "x", put
        // into the translated form.
        const QString before = english.section(QStringLiteral("%1"), 0, 0);
        const QString after = english.section(QStringLiteral("%1"), 1);
        if (error.size() >= english.size() - 2 && error.startsWith(before) && error.endsWith(after))
            return parserText(form).arg(
                error.mid(before.size(), error.size() - before.size() - after.size()));
    }
    // An error matching no form stays in English.
    return error;
}

// The parser's words in its help (the usage line it starts with and the
// headings) in the language shown.
QString translatedParserHelp(const QString& help) {
    const QString usage = QStringLiteral("Usage: ");
    // Only help without an application object that starts with "Usage: " is rewritten; the call
    // keeps the program name, and only its "[options]" is translated.
    if (QCoreApplication::instance() || !help.startsWith(usage))
        return help;
    QStringList lines = help.split(u'\n');
    QString call = lines.first().mid(usage.size());
    call.replace(QStringLiteral("[options]"), parserText("[options]"));
    lines.first() = parserText("Usage: %1").arg(call);
    // A heading must match "Options:" or "Arguments:" exactly, so descriptions holding those words
    // are untouched.
    for (QString& line : lines) {
        for (const char* heading : {"Options:", "Arguments:"}) {
            if (line == QLatin1String(heading))
                line = parserText(heading);
        }
    }
    return lines.join(u'\n');
}

// A lone "-" is an ordinary word; "--" also passes here, so callers check for it first.
bool isOptionWord(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(u'-');
}

bool isNumberWord(const QString& argument) {
    // A dash followed by a digit, e.g. "-5", is taken as a negative number when numbers are words.
    return argument.size() > 1 && argument.startsWith(u'-') && argument[1].isDigit();
}

// The option's name as QCommandLineParser reports it: no dashes, no "=value".
QString optionName(const QString& argument) {
    // E.g. "--cost=2" gives "cost" and "-v" gives "v"; with no "=", indexOf returns -1 and
    // left(-1) keeps the whole name.
    QString name = argument.mid(argument.startsWith(kEndOfOptions) ? 2 : 1);
    return name.left(name.indexOf(u'='));
}

} // namespace

ProgramCommandLine::ProgramCommandLine(QString program)
    : m_program(std::move(program))
    , m_help({QStringLiteral("h"), QStringLiteral("help")},
             Translations::text("ProgramCommandLine",
                                QT_TRANSLATE_NOOP("ProgramCommandLine", "Show this help.")))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                Translations::text("ProgramCommandLine",
                                   QT_TRANSLATE_NOOP("ProgramCommandLine", "Show the version."))) {
    // Single-dash words are long options, so "-help" means --help rather than -h -e -l -p.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void ProgramCommandLine::addOption(const QCommandLineOption& option) {
    m_parser.addOption(option);
    // Only options with a value name take a value; their names let withNumbersAsWords carry the
    // next word along with them.
    if (!option.valueName().isEmpty())
        m_valueOptionNames += option.names();
}

void ProgramCommandLine::acceptToolkitOptions(const QStringList& except) {
    // The toolkit's own options are accepted hidden from the help, so a line meant for the toolkit
    // isn't rejected; any name in except is left out and stays unknown.
    const QStringList withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("style"),           QStringLiteral("stylesheet"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"),     QStringLiteral("display"),
        QStringLiteral("geometry"),        QStringLiteral("title"),
        QStringLiteral("session"),         QStringLiteral("name")};
    // --help-all is the toolkit's other name for --help.
    const QStringList flags = {QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                               QStringLiteral("dograb"),      QStringLiteral("sync"),
                               QStringLiteral("reverse"),     QStringLiteral("help-all")};
    for (const QString& name : withValue) {
        if (except.contains(name))
            continue;
        // The value name makes addOption record these as taking the next word.
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        addOption(option);
    }
    for (const QString& name : flags) {
        if (except.contains(name))
            continue;
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        addOption(option);
    }
    // From here parse treats --help-all as a help request.
    m_toolkitOptions = true;
}

ProgramCommandLine::Request ProgramCommandLine::parse(const QStringList& arguments) {
    // The error from an earlier parse is cleared so that a later successful one reports none.
    m_error.clear();
    const QStringList line = m_numbersAreWords ? withNumbersAsWords(arguments) : arguments;
    // QCommandLineParser takes the program name first.
    const bool wellFormed = m_parser.parse(QStringList{m_program} + line);
    // Help comes before version and before any error, so --help works beside a bad option;
    // --help-all counts only on a well-formed line.
    if (m_parser.isSet(m_help) ||
        (m_toolkitOptions && wellFormed && m_parser.isSet(QStringLiteral("help-all"))))
        return Request::Help;
    if (m_parser.isSet(m_version))
        return Request::Version;
    if (wellFormed)
        return Request::Run;
    // An unknown option is named as typed, dashes included; other errors are the parser's,
    // translated.
    const QString unknown = unknownOptionWord(line);
    m_error = unknown.isEmpty()
                  ? translatedParserError(m_parser.errorText())
                  : Translations::text("ProgramCommandLine",
                                       QT_TRANSLATE_NOOP("ProgramCommandLine", "unknown option %1"))
                        .arg(unknown);
    return Request::BadArguments;
}

// The numbers move behind a "--" at the end, the options before it: the
// options' places don't matter, the words keep their order.
QStringList ProgramCommandLine::withNumbersAsWords(const QStringList& arguments) const {
    QStringList options;
    QStringList words;
    bool optionsEnded = false;
    // E.g. with --cost taking a value, "-5 --cost 2 file" becomes "--cost 2 -- -5 file".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !isOptionWord(argument) || isNumberWord(argument)) {
            words.append(argument);
        } else if (argument == kEndOfOptions) {
            optionsEnded = true;
        } else {
            options.append(argument);
            const bool takesNextWord =
                !argument.contains(u'=') && m_valueOptionNames.contains(optionName(argument));
            // The line then ends with the valueless option, so the parser reports the missing
            // value itself.
            if (takesNextWord && i + 1 == arguments.size())
                return options; // the parser says the value is missing
            // The value goes with its option even if it looks like an option or number, e.g.
            // "--cost -1".
            if (takesNextWord)
                options.append(arguments[++i]);
        }
    }
    return options + QStringList{kEndOfOptions} + words;
}

// Stops at "--", since what follows are words; an empty result makes parse fall back to the
// parser's own error text.
QString ProgramCommandLine::unknownOptionWord(const QStringList& arguments) const {
    const QStringList unknown = m_parser.unknownOptionNames();
    for (const QString& argument : arguments) {
        if (argument == kEndOfOptions)
            break;
        if (isOptionWord(argument) && unknown.contains(optionName(argument)))
            return argument;
    }
    return {};
}

QString ProgramCommandLine::optionsHelp() const {
    QString text = m_parser.helpText();
    // The parser writes <executable_name> in its usage line; the program's name takes its place.
    text.replace(QStringLiteral("<executable_name>"), m_program);
    return translatedParserHelp(text);
}

QString ProgramCommandLine::versionText(const QString& program) {
    // LINKTALLY_VERSION must be a string literal, joined to the space and line break at compile
    // time.
    return program + QStringLiteral(" " LINKTALLY_VERSION "\n");
}

int ProgramCommandLine::answer(Request request, const QString& helpText, std::FILE* out,
                               std::FILE* err) const {
    switch (request) {
    case Request::Help:
        // An empty helpText prints the parser's option help instead.
        std::fputs(qUtf8Printable(helpText.isEmpty() ? optionsHelp() : helpText), out);
        return Done;
    case Request::Version:
        std::fputs(qUtf8Printable(versionText(m_program)), out);
        return Done;
    case Request::BadArguments:
        // Only this case gives the BadArguments code; help and version give Done.
        return reportBadArguments(m_program, m_error, err);
    case Request::Run:
        break;
    }
    // Run prints nothing and also gives Done.
    return Done;
}

QString ProgramCommandLine::badArgumentsText(const QString& program, const QString& message) {
    const QString pointer = Translations::text(
        "ProgramCommandLine", QT_TRANSLATE_NOOP("ProgramCommandLine", "Try '%1 --help'."));
    // E.g. program "tallyscope" with message "unknown option -x" gives "tallyscope: unknown option
    // -x", then "Try 'tallyscope --help'.", each on its own line.
    return QStringLiteral("%1: %2\n").arg(program, message) + pointer.arg(program) + u'\n';
}

int ProgramCommandLine::reportBadArguments(const QString& program, const QString& message,
                                           std::FILE* err) {
    std::fputs(qUtf8Printable(badArgumentsText(program, message)), err);
    return BadArguments;
}
