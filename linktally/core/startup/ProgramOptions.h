#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// What the command line asks for before any window opens: help, the
// version, or a normal run whose words may name a profile.
struct ProgramOptions {
    enum class Action { Run, Help, Version, BadArguments };

    Action action = Action::Run;
    QString error;       // why the line is bad, e.g. "unknown option --x"
    QString commandLine; // the words of a normal run, joined by blanks

    // arguments: without the program name.
    static ProgramOptions parse(const QStringList& arguments);

    // Prints the help, the version or the error; the exit status.
    int answer(std::FILE* out, std::FILE* err) const;

    static QString helpText();
};
