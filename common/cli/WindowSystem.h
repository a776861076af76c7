// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Whether a program can open windows at all, asked before the toolkit is
// started: without a display the toolkit aborts the process instead of
// saying so.
namespace WindowSystem {

// True when the toolkit will find a window system: a display-less platform
// (offscreen, minimal, ...) chosen by -platform or QT_QPA_PLATFORM, a
// -display on the command line, or DISPLAY or WAYLAND_DISPLAY set.
// arguments: without the program name.
bool hasDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// "PROGRAM: no display ..." as one line, with hint (if any) after it.
QString noDisplayText(const QString& program, const QString& hint = QString());

} // namespace WindowSystem
