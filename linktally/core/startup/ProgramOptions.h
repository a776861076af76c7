#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for before any window opens: help, the
// version, or a normal run whose words may name a profile.
struct ProgramOptions {
    enum class Action { Run, Help, Version, UnknownOption };

    Action action = Action::Run;
    QString unknownOption; // the first word starting with "-" that is not known
    QString commandLine;   // the words of a normal run, joined by blanks

    // arguments: without the program name.
    static ProgramOptions parse(const QStringList& arguments);

    static QString helpText();
    static QString versionText();
};
