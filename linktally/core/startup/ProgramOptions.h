// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// What the command line asks for before any window opens: help, the
// version, the running meter's status (no window at all), or a normal run
// whose words may name a profile.
struct ProgramOptions {
    enum class Action { Run, Help, Version, Status, BadArguments };

    Action action = Action::Run;
    bool json = false;   // --status --json
    QString error;       // why the line is bad, e.g. "unknown option --x"
    QString commandLine; // the words of a run or a status, joined by blanks

    // arguments: without the program name.
    static ProgramOptions parse(const QStringList& arguments);

    // Prints the help, the version or the error; the exit status. A status
    // is printed by the caller.
    int answer(std::FILE* out, std::FILE* err) const;

    static QString helpText();
};
