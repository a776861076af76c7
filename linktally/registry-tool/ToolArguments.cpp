// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolArguments.h"

#include "ProgramCommandLine.h"

ToolArguments ToolArguments::parse(const QStringList& arguments) {
    ProgramCommandLine line(QStringLiteral("linktally-registry"));
    const QCommandLineOption typeOption(
        QStringLiteral("type"), tr("The type of the value of \"set\"."), QStringLiteral("TYPE"));
    line.addOption(typeOption);
    // "-5" is a number to set; "-" (standard input or output) is a word anyway.
    line.setNumbersAreWords(true);

    ToolArguments parsed;
    // Help, version and a parse error each set one field. The words and --type are still collected
    // in every case.
    switch (line.parse(arguments)) {
    case ProgramCommandLine::Request::Help:
        parsed.help = true;
        break;
    case ProgramCommandLine::Request::Version:
        parsed.version = true;
        break;
    case ProgramCommandLine::Request::BadArguments:
        parsed.error = line.error();
        break;
    case ProgramCommandLine::Request::Run:
        break;
    }
    QStringList words = line.words();
    if (!words.isEmpty())
        parsed.command = words.takeFirst();
    parsed.words = words;
    // typeGiven records an explicit --type even when it equals the default sz, so run() can refuse
    // it on other commands.
    parsed.typeGiven = line.parser().isSet(typeOption);
    if (parsed.typeGiven)
        parsed.type = line.parser().value(typeOption);
    return parsed;
}
