// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The program's icon (windows, tray, about box), from the PNG drawings
// built into the program.
namespace ProgramIcon {

QIcon icon();

// The desktop entry's id, which docks and panels match against the windows.
inline constexpr char kDesktopFileName[] = "io.github.linktally.Linktally";

// Gives the program its desktop entry's id and every window its icon.
void applyToProgram();

// The program's name in window captions, the tray and message boxes.
inline QString title() {
    return QStringLiteral("Linktally");
}

} // namespace ProgramIcon
