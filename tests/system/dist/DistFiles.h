// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTest>

// What an installation holds, relative to the install prefix; the Debian
// package holds the same below /usr.
namespace DistFiles {

inline const QString kLinktallyId = QStringLiteral("io.github.linktally.Linktally");
inline const QString kTallyscopeId = QStringLiteral("io.github.linktally.Tallyscope");
inline const QList<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

struct Program {
    QString command; // the executable in bin/
    QString appId;   // empty for a command without desktop files
};

inline QList<Program> programs() {
    QList<Program> list{{QStringLiteral("linktally"), kLinktallyId},
                        {QStringLiteral("linktally-registry"), {}}};
    if (LT_HAS_TALLYSCOPE)
        list.append({QStringLiteral("tallyscope"), kTallyscopeId});
    return list;
}

inline QString pngIcon(const QString& appId, int size) {
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
}

// The module tallyscope opens on the first print, when tallyscope is built.
inline QStringList modules() {
    if (LT_HAS_TALLYSCOPE)
        return {QStringLiteral(LT_PRINTING_MODULE_INSTALLED)};
    return {};
}

inline QString manPage(const QString& command) {
    return QStringLiteral("share/man/man1/%1.1.gz").arg(command);
}

inline QStringList expectedFiles() {
    QStringList files{QStringLiteral("share/doc/linktally/copyright"),
                      QStringLiteral("share/doc/linktally/changelog.gz"),
                      QStringLiteral("share/dbus-1/interfaces/io.github.linktally.Meter.xml")};
    for (const Program& program : programs()) {
        files << QStringLiteral("bin/") + program.command << manPage(program.command)
              << QStringLiteral("share/bash-completion/completions/") + program.command
              << QStringLiteral("share/zsh/vendor-completions/_") + program.command;
        if (program.appId.isEmpty())
            continue;
        files << QStringLiteral("share/applications/%1.desktop").arg(program.appId)
              << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(program.appId)
              << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(program.appId);
        for (int size : kIconSizes)
            files << pngIcon(program.appId, size);
    }
    return files << modules();
}

// How many pixels of a rendered icon are mostly opaque: a drawing that came
// out blank or tiny has few.
inline int paintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 128;
    return painted;
}

// Test rows: one per installed command, in a column "command".
inline void addCommandRows() {
    QTest::addColumn<QString>("command");
    for (const Program& program : programs())
        QTest::newRow(qPrintable(program.command)) << program.command;
}

} // namespace DistFiles
