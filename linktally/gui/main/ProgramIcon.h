#pragma once

#include <QIcon>

// The program's icon (windows, tray, about box), drawn from the SVG built
// into the program.
namespace ProgramIcon {

QIcon icon();

} // namespace ProgramIcon
