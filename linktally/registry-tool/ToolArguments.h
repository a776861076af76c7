// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The command line of linktally-registry: a command, its words and the
// options --type, --help and --version.
struct ToolArguments {
    Q_DECLARE_TR_FUNCTIONS(ToolArguments)

public:
    QString command;
    QStringList words; // after the command, in order
    QString type = QStringLiteral("sz");
    bool typeGiven = false;
    bool help = false;
    bool version = false;
    QString error; // empty when the line is well formed

    static ToolArguments parse(const QStringList& arguments); // without the program name
};
