// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryNames.h"

#include <QCoreApplication>

#include <algorithm>

namespace RegistryNames {

namespace {

QString translated(const char* sourceText) {
    // Uses the "RegistryNames" context, the one the QT_TRANSLATE_NOOP markers below record.
    return QCoreApplication::translate("RegistryNames", sourceText);
}

} // namespace

bool holdsLineBreak(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0); });
}

QString keyPathProblem(const QString& path) {
    // Depth is separators plus one, so "a\b\c" has 3 levels and the empty root path has none; a
    // path of 513 levels fails.
    if (!path.isEmpty() && path.count(u'\\') + 1 > kMaxDepth)
        return translated(
                   QT_TRANSLATE_NOOP("RegistryNames", "the key path is deeper than %1 levels"))
            .arg(kMaxDepth);
    if (holdsLineBreak(path))
        return translated(
            QT_TRANSLATE_NOOP("RegistryNames", "a key name holds a line break or NUL character"));
    qsizetype nameLength = 0;
    // The count restarts at each separator, so the limit holds per component: a 256-character
    // component fails on its 256th character.
    for (const QChar c : path) {
        nameLength = c == u'\\' ? 0 : nameLength + 1;
        if (nameLength > kMaxKeyNameLength)
            return translated(QT_TRANSLATE_NOOP("RegistryNames",
                                                "a key name is longer than %1 characters"))
                .arg(kMaxKeyNameLength);
    }
    return {};
}

QString valueNameProblem(const QString& name) {
    // Line breaks are checked before length, so a long name holding one reports the break.
    if (holdsLineBreak(name))
        return translated(
            QT_TRANSLATE_NOOP("RegistryNames", "a value name holds a line break or NUL character"));
    // size() counts UTF-16 units, not characters.
    if (name.size() > kMaxValueNameLength)
        return translated(
                   QT_TRANSLATE_NOOP("RegistryNames", "a value name is longer than %1 characters"))
            .arg(kMaxValueNameLength);
    return {};
}

} // namespace RegistryNames
