#include "DataFolder.h"

#include <QDir>
#include <QFile>

namespace DataFolder {

QString path() {
    const QString home = qEnvironmentVariable("LINKTALLY_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(home);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/linktally"));
}

bool ensureExists() {
    const QString folder = path();
    if (QDir(folder).exists()) return true;
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString filePath(const QString& fileName) { return path() + u'/' + fileName; }

void makePrivate(const QString& filePath) {
    QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace DataFolder
