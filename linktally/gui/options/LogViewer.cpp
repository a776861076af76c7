// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace LogViewer {

namespace {
const QString kProgramName = QStringLiteral("tallyscope");
}

QString programPath() {
    // The copy beside the running program is checked first, so it wins over one found on PATH;
    // isExecutable also skips a plain, non-runnable file of that name.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(kProgramName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(kProgramName);
}

bool start() {
    const QString path = programPath();
    // startDetached is only attempted when a path was found, so an empty path returns false
    // without trying to start anything.
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

} // namespace LogViewer
