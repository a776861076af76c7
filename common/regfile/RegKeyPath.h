// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A key of the registry store named as in .reg files and on the command
// line: a root (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, or HKLM / HKCU)
// followed by the key path, e.g. "HKEY_LOCAL_MACHINE\Software\Brindle".
struct RegKeyPath {
    qint32 root = 0;
    QString path; // without leading, trailing or doubled "\"

    // Nothing when the text does not start with a known root.
    static std::optional<RegKeyPath> parse(const QString& text);
    static QString rootName(qint32 root);

    bool isRoot() const { return path.isEmpty(); }
    QString toString() const;
    // Empty when the store and a .reg file can hold the key; otherwise what
    // is wrong with its name (RegistryNames).
    QString problem() const;
};
