// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QRegularExpression>

namespace CommandLine {

QStringList getCommandLineArgs(const QString& commandLine, int maxArgs) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Quotes have no meaning: the split happens on every run of spaces and tabs, so "a  b\tc"
    // gives "a", "b" and "c".
    QStringList words = commandLine.split(blanks, Qt::SkipEmptyParts);
    if (words.size() > maxArgs)
        words.resize(std::max(0, maxArgs));
    // Fills the empty index 0, so with maxArgs 2 the line "a b c" gives {"", "a", "b"}.
    words.prepend(QString());
    return words;
}

QString fromArguments(const QStringList& arguments) {
    return arguments.join(u' ');
}

bool isRestart(const QStringList& words) {
    return words.size() > 1 && words.at(1) == kRestartToken;
}

} // namespace CommandLine
