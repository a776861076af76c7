// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QFile;

// Files that must be regular files, such as log.dat: a FIFO, a device or a
// link to one put in their place is refused at once, instead of blocking
// the program or swallowing what is written to it.
namespace RegularFile {

enum class Opened { Yes, Missing, NotRegular, Failed };

// Opens path read-only into file without waiting (an ordinary open of a
// FIFO waits for a writer), and keeps it open only when it is a regular
// file. When it isn't opened, *why says why (if given).
Opened openForReading(QFile& file, const QString& path, QString* why = nullptr);

// What path is, when it is there but is not a regular file (links
// followed): "a FIFO", "a character device"...; nothing when it is a
// regular file or is not there.
std::optional<QString> otherKind(const QString& path);

// The words for the kind of file in st_mode ("a FIFO", "a folder"...).
QString kindName(unsigned mode);

} // namespace RegularFile
