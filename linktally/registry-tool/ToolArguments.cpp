#include "ToolArguments.h"

namespace {

// "-" is standard input or output and "-5" a number, not options.
bool looksLikeOption(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(u'-') && !argument[1].isDigit();
}

} // namespace

ToolArguments ToolArguments::parse(const QStringList& arguments) {
    ToolArguments parsed;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            words.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            parsed.help = true;
        } else if (argument == u"--version") {
            parsed.version = true;
        } else if (argument.startsWith(u"--type=")) {
            parsed.type = argument.mid(7);
            parsed.typeGiven = true;
        } else if (argument == u"--type" && i + 1 < arguments.size()) {
            parsed.type = arguments[++i];
            parsed.typeGiven = true;
        } else if (argument == u"--type") {
            parsed.error = QStringLiteral("--type needs a type");
        } else {
            parsed.error = QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (!words.isEmpty())
        parsed.command = words.takeFirst();
    parsed.words = words;
    return parsed;
}
