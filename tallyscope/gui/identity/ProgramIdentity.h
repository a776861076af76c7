// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// How the desktop knows tallyscope: its desktop entry's id, which docks and
// panels match against the windows, and the icon every window shows.
namespace ProgramIdentity {

inline constexpr char kDesktopFileName[] = "io.github.linktally.Tallyscope";

QIcon icon();

// Gives the program its desktop entry's id and every window its icon.
void apply();

} // namespace ProgramIdentity
