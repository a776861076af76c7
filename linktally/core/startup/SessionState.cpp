// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionState.h"

#include "DataFolder.h"
#include "WholeFileWriter.h"

#include <QFile>

namespace SessionState {

namespace {
const QByteArray kInTray = "tray\n";
const QByteArray kShown = "window\n";
} // namespace

QString filePath(const QString& sessionId) {
    // The id comes from the session manager: as hexadecimal digits it can
    // name no other folder and no hidden file.
    return DataFolder::filePath(QStringLiteral("session-") +
                                QString::fromLatin1(sessionId.toUtf8().toHex()));
}

bool save(const QString& sessionId, bool inTray) {
    return !WholeFileWriter::writeWhole(filePath(sessionId), inTray ? kInTray : kShown, 0600)
                .has_value();
}

std::optional<bool> restoredInTray(const QString& sessionId) {
    QFile file(filePath(sessionId));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray saved = file.read(64);
    if (saved == kInTray)
        return true;
    if (saved == kShown)
        return false;
    return std::nullopt;
}

} // namespace SessionState
