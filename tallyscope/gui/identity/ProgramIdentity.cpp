// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIdentity.h"

#include <QGuiApplication>

// The resources live in this static library: register them before use.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace ProgramIdentity {

QIcon icon() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/io.github.linktally.Tallyscope.svg"));
}

void apply() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setWindowIcon(icon());
}

} // namespace ProgramIdentity
