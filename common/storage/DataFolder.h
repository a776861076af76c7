// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder where both programs keep the settings store and log.dat:
// $LINKTALLY_HOME when set, else $XDG_DATA_HOME/linktally, else
// ~/.local/share/linktally. Created private to the user (mode 0700).
namespace DataFolder {

QString path();

// Creates the folder when missing, and the folders above it that are
// missing, all mode 0700; false when that fails.
bool ensureExists();

// The folder lets this process create and change files (false on a
// read-only mount, also for root).
bool isWritable();

// The full path of a file inside the data folder.
QString filePath(const QString& fileName);

// Creates the file empty and private to the user (mode 0600, whatever the
// umask) unless it exists. Files that others derive from it (SQLite's -wal
// and -shm) then take the same mode.
void createPrivate(const QString& filePath);

} // namespace DataFolder
