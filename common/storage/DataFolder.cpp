// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include "NewFolders.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace DataFolder {

// An empty LINKTALLY_HOME or XDG_DATA_HOME counts as unset. cleanPath removes trailing and doubled
// slashes.
QString path() {
    const QString home = qEnvironmentVariable("LINKTALLY_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/linktally"));
}

// A folder that already exists is accepted whatever its mode.
bool ensureExists() {
    const QString folder = path();
    // The folders above it that are made here hold nothing but it, and
    // are as private.
    return QDir(folder).exists() || NewFolders::create(folder, 0700);
}

bool isWritable() {
    // Checks write permission on the folder itself, by way of access().
    return ::access(QFile::encodeName(path()).constData(), W_OK) == 0;
}

QString filePath(const QString& fileName) {
    return path() + u'/' + fileName;
}

void createPrivate(const QString& filePath) {
    // O_EXCL leaves an existing file, and its mode, untouched; that case and every other failure
    // are silent.
    const int fd = ::open(QFile::encodeName(filePath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace DataFolder
