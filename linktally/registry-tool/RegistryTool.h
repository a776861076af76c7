// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegKeyPath.h"
#include "ToolArguments.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <optional>

// Only pointers and references to the store are used in this header.
class RegistryStore;

// The commands of linktally-registry on the settings store of the data
// folder: export, import, set and delete.
class RegistryTool {
    // Gives the class tr() for its messages without making it a QObject.
    Q_DECLARE_TR_FUNCTIONS(RegistryTool)

public:
    // These values are the process exit status that main returns.
    enum ExitCode { Success = 0, Failure = 1, BadArguments = 2 };

    RegistryTool();
    int run(const ToolArguments& arguments);

    static QString usage();

private:
    int exportKeys(const QStringList& words);
    int importFile(const QStringList& words);
    int setValue(const ToolArguments& arguments);
    int deleteKeyOrValue(const QStringList& words);

    RegistryStore* openStore(bool forWriting);
    std::optional<RegKeyPath> keyArgument(const QString& word, bool mayBeRoot);
    bool writeOutput(const QString& fileName, const QByteArray& bytes);
    int report(const QString& message, ExitCode code = Failure);
    int badArguments(const QString& message);

    // Opened on the process's stdout and stderr by the constructor.
    QFile m_stdout;
    QFile m_stderr;
};
