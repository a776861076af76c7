// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryTool.h"
#include "Translations.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    // Translations are loaded before the application object exists and installed once it does.
    Translations::load({QStringLiteral("common"), QStringLiteral("linktally-registry")});
    QCoreApplication app(argc, argv);
    Translations::install();
    QCoreApplication::setApplicationName(QStringLiteral("linktally-registry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));
    RegistryTool tool;
    // mid(1) drops the program name, and run's ExitCode becomes the process exit status.
    return tool.run(ToolArguments::parse(QCoreApplication::arguments().mid(1)));
}
