// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the program keeps for a desktop session that may restore it: whether
// it was in the tray, in a small file of the data folder per session id.
namespace SessionState {

// Remembers for the session whether the main window was hidden in the tray;
// false when the file can't be written (the session then restores it shown).
bool save(const QString& sessionId, bool inTray);

// Whether the program was in the tray when the session saved it; nothing
// when the session saved nothing (or it can't be read).
std::optional<bool> restoredInTray(const QString& sessionId);

// The file of a session id: any id makes one plain file name.
QString filePath(const QString& sessionId);

} // namespace SessionState
