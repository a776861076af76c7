// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramKey.h"

#include <QString>

// Where the settings live in the registry store.
namespace SettingsPaths {

// The program key under HKEY_LOCAL_MACHINE; profiles are keys below it.
inline QString programKey() {
    return ProgramKey::path();
}
// The start-with-the-desktop value "Linktally" under HKEY_CURRENT_USER.
inline QString runKey() {
    return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}
inline QString runValueName() {
    return QStringLiteral("Linktally");
}

} // namespace SettingsPaths
