// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The end of a program's --help: the environment variables it reads, each
// with what it does, and where the manual page is.
namespace EnvironmentHelp {

struct Variable {
    QString name;    // with its form, e.g. "LINKTALLY_LINE=ppp|networkmanager|auto"
    QString meaning; // may hold line breaks; they are indented under the meaning column
};

// A blank line, the title and a colon, then one entry per variable.
QString section(const QString& title, const QList<Variable>& variables);
// The same under the title "Environment", in the language shown.
QString section(const QList<Variable>& variables);

// What every program reads to find its data folder and settings store.
QList<Variable> dataFolder();
// The testing aids of the programs with windows: their messages and questions.
QList<Variable> messageAids();
// A blank line and "The manual page tells more: man PROGRAM".
QString manualPointer(const QString& program);

} // namespace EnvironmentHelp
