// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewFolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace NewFolders {

bool create(const QString& path, mode_t mode) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString folder;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        folder += u'/' + part;
        const QByteArray name = QFile::encodeName(folder);
        struct stat info {};
        if (::stat(name.constData(), &info) == 0)
            continue;
        if (::mkdir(name.constData(), mode) == 0) {
            // mkdir took the umask off; a narrow umask would even keep the
            // program out of its own folder.
            if (::chmod(name.constData(), mode) != 0)
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return QDir(absolute).exists();
}

} // namespace NewFolders
