// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/types.h>

// Folders the programs make for themselves.
namespace NewFolders {

// Creates the folder and every missing folder above it, each with exactly
// mode whatever the umask (never wider while it is being made); folders
// that exist are left as they are. False when one can't be made.
bool create(const QString& path, mode_t mode);

} // namespace NewFolders
