// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegKeyPath.h"

#include "RegistryNames.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"

namespace {

// Names match without regard to case; 0 means the text names no known root.
qint32 rootOf(const QString& name) {
    if (name.compare(u"HKEY_LOCAL_MACHINE", Qt::CaseInsensitive) == 0 ||
        name.compare(u"HKLM", Qt::CaseInsensitive) == 0)
        return Registry::HKEY_LOCAL_MACHINE;
    if (name.compare(u"HKEY_CURRENT_USER", Qt::CaseInsensitive) == 0 ||
        name.compare(u"HKCU", Qt::CaseInsensitive) == 0)
        return Registry::HKEY_CURRENT_USER;
    return 0;
}

} // namespace

std::optional<RegKeyPath> RegKeyPath::parse(const QString& text) {
    const qsizetype separator = text.indexOf(u'\\');
    // The text up to the first "\" must be the root, so "HKEY_USERS\x" gives nothing.
    const qint32 root = rootOf(separator < 0 ? text : text.left(separator));
    if (root == 0)
        return std::nullopt;
    // "HKCU" alone gives the root with an empty path; "hkcu\Software\" gives the path "Software".
    return RegKeyPath{root, separator < 0 ? QString()
                                          : RegistryStore::normalizedPath(text.mid(separator + 1))};
}

QString RegKeyPath::rootName(qint32 root) {
    // Any root other than HKEY_CURRENT_USER is named HKEY_LOCAL_MACHINE.
    return root == Registry::HKEY_CURRENT_USER ? QStringLiteral("HKEY_CURRENT_USER")
                                               : QStringLiteral("HKEY_LOCAL_MACHINE");
}

QString RegKeyPath::toString() const {
    // Root HKEY_CURRENT_USER with path "Software\A" gives "HKEY_CURRENT_USER\Software\A".
    return isRoot() ? rootName(root) : rootName(root) + u'\\' + path;
}

QString RegKeyPath::problem() const {
    return RegistryNames::keyPathProblem(path);
}
