// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIdentity.h"

#include "EmbeddedIconEngine.h"

#include <QGuiApplication>

// The resources live in this static library: register them before use.
static void registerIconResources() {
    Q_INIT_RESOURCE(tallyscope_icon);
}

namespace ProgramIdentity {

QIcon icon() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    return EmbeddedIconEngine::icon(QStringLiteral(":/appicon/io.github.linktally.Tallyscope"));
}

void apply() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setWindowIcon(icon());
}

} // namespace ProgramIdentity
