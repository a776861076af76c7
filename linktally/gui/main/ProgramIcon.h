#pragma once

#include <QIcon>
#include <QString>

// The program's icon (windows, tray, about box), drawn from the SVG built
// into the program.
namespace ProgramIcon {

QIcon icon();

// The program's name in window captions, the tray and message boxes.
inline QString title() {
    return QStringLiteral("Linktally");
}

} // namespace ProgramIcon
