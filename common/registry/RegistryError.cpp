// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

// The description is kept both as the std::string that what() returns and as a QString; the source
// is fixed at construction.
RegistryError::RegistryError(qint32 number, const QString& description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_source(sourceName())
    , m_description(description) {}

QString RegistryError::sourceName() {
    QString program;
    // Without an application object the file path can't be asked for, so the glibc short program
    // name is used instead.
    if (QCoreApplication::instance())
        program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (program.isEmpty())
        program = QString::fromLocal8Bit(program_invocation_short_name);
    return program + QStringLiteral(".cRegistry");
}
