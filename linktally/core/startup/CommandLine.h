// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command line as the program sees it: plain words, no quoting.
namespace CommandLine {

// The word with which a profile change starts the new copy; it lets that
// copy past the single-instance test while the old one is still closing.
inline const QString kRestartToken = QStringLiteral("FVHEBEKLGHUFSBHFTVGPZLCV");

// The words of a command line: index 0 is left empty, 1 to n hold the words
// in order. A word is a run of characters other than space and tab; words
// beyond maxArgs are dropped.
QStringList getCommandLineArgs(const QString& commandLine, int maxArgs = 10);

// The program's arguments (without the program name) as one command line.
QString fromArguments(const QStringList& arguments);

// Word 1 is the restart token, exactly.
bool isRestart(const QStringList& words);

} // namespace CommandLine
