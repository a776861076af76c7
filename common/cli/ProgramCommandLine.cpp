// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramCommandLine.h"

#include <utility>

namespace {

const QString kEndOfOptions = QStringLiteral("--");

bool isOptionWord(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(u'-');
}

bool isNumberWord(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(u'-') && argument[1].isDigit();
}

// The option's name as QCommandLineParser reports it: no dashes, no "=value".
QString optionName(const QString& argument) {
    QString name = argument.mid(argument.startsWith(kEndOfOptions) ? 2 : 1);
    return name.left(name.indexOf(u'='));
}

} // namespace

ProgramCommandLine::ProgramCommandLine(QString program)
    : m_program(std::move(program))
    , m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Show the version.")) {
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void ProgramCommandLine::addOption(const QCommandLineOption& option) {
    m_parser.addOption(option);
    if (!option.valueName().isEmpty())
        m_valueOptionNames += option.names();
}

void ProgramCommandLine::acceptToolkitOptions(const QStringList& except) {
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
    m_toolkitOptions = true;
}

ProgramCommandLine::Request ProgramCommandLine::parse(const QStringList& arguments) {
    m_error.clear();
    const QStringList line = m_numbersAreWords ? withNumbersAsWords(arguments) : arguments;
    // QCommandLineParser takes the program name first.
    const bool wellFormed = m_parser.parse(QStringList{m_program} + line);
    if (m_parser.isSet(m_help) ||
        (m_toolkitOptions && wellFormed && m_parser.isSet(QStringLiteral("help-all"))))
        return Request::Help;
    if (m_parser.isSet(m_version))
        return Request::Version;
    if (wellFormed)
        return Request::Run;
    const QString unknown = unknownOptionWord(line);
    m_error =
        unknown.isEmpty() ? m_parser.errorText() : QStringLiteral("unknown option %1").arg(unknown);
    return Request::BadArguments;
}

// The numbers move behind a "--" at the end, the options before it: the
// options' places don't matter, the words keep their order.
QStringList ProgramCommandLine::withNumbersAsWords(const QStringList& arguments) const {
    QStringList options;
    QStringList words;
    bool optionsEnded = false;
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
            if (takesNextWord && i + 1 == arguments.size())
                return options; // the parser says the value is missing
            if (takesNextWord)
                options.append(arguments[++i]);
        }
    }
    return options + QStringList{kEndOfOptions} + words;
}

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
    text.replace(QStringLiteral("<executable_name>"), m_program);
    return text;
}

QString ProgramCommandLine::versionText(const QString& program) {
    return program + QStringLiteral(" " LINKTALLY_VERSION "\n");
}

int ProgramCommandLine::answer(Request request, const QString& helpText, std::FILE* out,
                               std::FILE* err) const {
    switch (request) {
    case Request::Help:
        std::fputs(qUtf8Printable(helpText.isEmpty() ? optionsHelp() : helpText), out);
        return Done;
    case Request::Version:
        std::fputs(qUtf8Printable(versionText(m_program)), out);
        return Done;
    case Request::BadArguments:
        return reportBadArguments(m_program, m_error, err);
    case Request::Run:
        break;
    }
    return Done;
}

QString ProgramCommandLine::badArgumentsText(const QString& program, const QString& message) {
    return QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, message);
}

int ProgramCommandLine::reportBadArguments(const QString& program, const QString& message,
                                           std::FILE* err) {
    std::fputs(qUtf8Printable(badArgumentsText(program, message)), err);
    return BadArguments;
}
