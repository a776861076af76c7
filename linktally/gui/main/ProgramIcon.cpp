// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIcon.h"

#include "EmbeddedIconEngine.h"

#include <QGuiApplication>

// The resources live in this static library: register them before use.
static void registerIconResources() {
    Q_INIT_RESOURCE(linktally_icon);
}

namespace ProgramIcon {

QIcon icon() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    return EmbeddedIconEngine::icon(QStringLiteral(":/appicon/io.github.linktally.Linktally"));
}

} // namespace ProgramIcon

void ProgramIcon::applyToProgram() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setWindowIcon(icon());
}
