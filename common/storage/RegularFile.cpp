// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// The context "RegularFile" matches the QT_TRANSLATE_NOOP markers, so the marked texts are found
// in the translation.
QString translated(const char* sourceText) {
    return QCoreApplication::translate("RegularFile", sourceText);
}

} // namespace

// The type is checked with fstat on the descriptor already opened, so the check is about the very
// object that was opened. Then QFile takes over the descriptor with AutoCloseHandle and closes it
// from then on.
Opened openForReading(QFile& file, const QString& path, QString* why) {
    const auto failed = [why](Opened opened, const QString& text) {
        if (why)
            *why = text;
        return opened;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT means Missing, and any other errno means Failed; why then receives the system's text
    // for the errno.
    if (fd < 0)
        return failed(errno == ENOENT ? Opened::Missing : Opened::Failed, qt_error_string(errno));
    struct stat info {};
    // If fstat fails, info stays zeroed, and kindName(0) gives "a special file".
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString kind = kindName(info.st_mode);
        ::close(fd);
        return failed(
            Opened::NotRegular,
            translated(QT_TRANSLATE_NOOP("RegularFile", "it is %1, not a file")).arg(kind));
    }
    // Reads of a regular file never wait: the flag changes nothing more.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // QFile did not take the descriptor when open failed, so it is closed here.
        return failed(Opened::Failed, file.errorString());
    }
    return Opened::Yes;
}

// stat follows links, so a dangling link, like a missing path, gives nothing.
std::optional<QString> otherKind(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return std::nullopt;
    return kindName(info.st_mode);
}

QString kindName(unsigned mode) {
    // Masking with S_IFMT keeps only the type bits, so permissions don't matter: 0100644 gives
    // S_IFREG, "a file".
    switch (mode & S_IFMT) {
    case S_IFREG:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a file"));
    case S_IFDIR:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a folder"));
    case S_IFIFO:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a FIFO"));
    case S_IFCHR:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a character device"));
    case S_IFBLK:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a block device"));
    case S_IFSOCK:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a socket"));
    default:
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a special file"));
    }
}

} // namespace RegularFile
