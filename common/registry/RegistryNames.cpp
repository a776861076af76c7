// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryNames.h"

#include <algorithm>

namespace RegistryNames {

bool holdsLineBreak(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0); });
}

QString keyPathProblem(const QString& path) {
    if (!path.isEmpty() && path.count(u'\\') + 1 > kMaxDepth)
        return QStringLiteral("the key path is deeper than %1 levels").arg(kMaxDepth);
    if (holdsLineBreak(path))
        return QStringLiteral("a key name holds a line break or NUL character");
    qsizetype nameLength = 0;
    for (const QChar c : path) {
        nameLength = c == u'\\' ? 0 : nameLength + 1;
        if (nameLength > kMaxKeyNameLength)
            return QStringLiteral("a key name is longer than %1 characters").arg(kMaxKeyNameLength);
    }
    return {};
}

QString valueNameProblem(const QString& name) {
    if (holdsLineBreak(name))
        return QStringLiteral("a value name holds a line break or NUL character");
    if (name.size() > kMaxValueNameLength)
        return QStringLiteral("a value name is longer than %1 characters").arg(kMaxValueNameLength);
    return {};
}

} // namespace RegistryNames
