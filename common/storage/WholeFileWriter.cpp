// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

const QString kTempInfix = QStringLiteral(".writing-");
constexpr int kTempRandomLength = 6;

QString linkTarget(const QString& path) {
    char buffer[PATH_MAX];
    const ssize_t length =
        ::readlink(QFile::encodeName(path).constData(), buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    const QString target = QFile::decodeName(QByteArray(buffer, length));
    return QDir::cleanPath(
        QDir::isAbsolutePath(target) ? target : QFileInfo(path).absolutePath() + u'/' + target);
}

// The number of the program's own descriptor that path names, also through
// links (/dev/stdout is one to /proc/self/fd/1), open or not: a closed one
// must fail, not have a file put in its place. Nothing when it names none.
std::optional<int> ownDescriptorNamed(const QString& path) {
    static const QRegularExpression descriptorPath(
        QStringLiteral("^/(?:dev/fd|proc/(?:self|thread-self|(\\d+))/fd)/(\\d+)$"));
    QString name = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hop = 0; hop < 40 && !name.isEmpty(); ++hop) {
        const QRegularExpressionMatch match = descriptorPath.match(name);
        if (match.hasMatch()) {
            if (match.hasCaptured(1) && match.captured(1).toLongLong() != ::getpid())
                return std::nullopt;
            bool ok = false;
            const int descriptor = match.captured(2).toInt(&ok);
            return ok ? descriptor : -1;
        }
        name = linkTarget(name);
    }
    return std::nullopt;
}

// The file that a replacement of path replaces: the final target of a link.
QString replacedFile(const QString& path) {
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved))
        return QFile::decodeName(resolved);
    return path;
}

QString randomText(int length) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return text;
}

// Makes the rename that replaced a file in the folder survive a crash.
void syncFolderOf(const QString& filePath) {
    const int fd = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Below this size, freeing a replaced file's pages costs less than a thread.
constexpr off_t kCloseAsideFrom = 1 << 20;

// A descriptor of the file that a rename is about to replace, when it is a
// large regular file this process may read; -1 otherwise. Holding it open
// keeps the rename from freeing the old file's pages (see closeAside()).
int openReplacedFile(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < kCloseAsideFrom)
        return -1;
    // Never blocks, even if a FIFO took the file's place since.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes a descriptor of a replaced file on a thread of its own: the last
// close of an unlinked file frees all its pages in the kernel, about 30 ms
// for 100 MB, which the caller need not wait for. The thread holds nothing
// but the number, so it may outlive any object, even the program's statics.
void closeAside(int fd) {
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

WholeFileWriter::WholeFileWriter(QString path, mode_t mode)
    : m_path(std::move(path))
    , m_mode(mode) {}

WholeFileWriter::~WholeFileWriter() {
    cancelWriting();
}

bool WholeFileWriter::open(OpenMode mode) {
    if (isOpen() || (mode & ~QIODevice::Unbuffered) != QIODevice::WriteOnly)
        return fail(EINVAL);
    m_error = 0;
    if (const std::optional<int> own = ownDescriptorNamed(m_path))
        return openStraightThrough(::fcntl(*own, F_DUPFD_CLOEXEC, 3));

    const QByteArray path = QFile::encodeName(m_path);
    struct stat existing {};
    if (::stat(path.constData(), &existing) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        return openTemporary(m_path, nullptr);
    }
    if (S_ISREG(existing.st_mode)) {
        const QString target = replacedFile(m_path);
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
            return fail(errno);
        return openTemporary(target, &existing);
    }
    if (S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    return openStraightThrough(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
}

bool WholeFileWriter::openStraightThrough(int descriptor) {
    if (descriptor < 0)
        return fail(errno);
    m_fd = descriptor;
    m_tempPath.clear();
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WholeFileWriter::openTemporary(const QString& target, const struct stat* existing) {
    const QString folder = QFileInfo(target).absolutePath();
    const QString stem = folder + u'/' + QFileInfo(target).fileName() + kTempInfix;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString temp = stem + randomText(kTempRandomLength);
        m_fd = ::open(QFile::encodeName(temp).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, m_mode);
        if (m_fd >= 0) {
            m_tempPath = temp;
            m_synced = m_unsynced = 0;
        } else if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    if (existing && ::fchmod(m_fd, existing->st_mode & m_mode & 07777) != 0) {
        const int error = errno;
        cancelWriting();
        return fail(error);
    }
    m_target = target;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFileWriter::writeData(const char* data, qint64 length) {
    if (m_fd < 0 || m_error != 0)
        return -1;
    qint64 written = 0;
    while (written < length) {
        const ssize_t n = ::write(m_fd, data + written, size_t(length - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return -1;
        }
        written += n;
    }
    startWriteBack(written);
    return written;
}

// Asks the kernel to start writing each few megabytes of a temporary file
// to the disk at once, without waiting: the disk then works while the rest
// is made, and commit()'s fsync waits for the last few only.
void WholeFileWriter::startWriteBack(qint64 written) {
    if (m_tempPath.isEmpty())
        return;
    m_unsynced += written;
    if (m_unsynced < kWriteBackEvery)
        return;
    ::sync_file_range(m_fd, m_synced, m_unsynced, SYNC_FILE_RANGE_WRITE);
    m_synced += m_unsynced;
    m_unsynced = 0;
}

bool WholeFileWriter::commit() {
    if (!isOpen())
        return false;
    if (m_error != 0) {
        const int error = m_error;
        cancelWriting();
        return fail(error);
    }
    if (m_tempPath.isEmpty()) {
        const int result = ::close(std::exchange(m_fd, -1));
        const int error = errno;
        QIODevice::close();
        return result == 0 || fail(error);
    }
    if (::fsync(m_fd) != 0 || ::close(std::exchange(m_fd, -1)) != 0) {
        const int error = errno;
        cancelWriting();
        return fail(error);
    }
    const QByteArray target = QFile::encodeName(m_target);
    const int replaced = openReplacedFile(target);
    if (::rename(QFile::encodeName(m_tempPath).constData(), target.constData()) != 0) {
        const int error = errno;
        if (replaced >= 0)
            ::close(replaced);
        cancelWriting();
        return fail(error);
    }
    closeAside(replaced);
    m_tempPath.clear();
    syncFolderOf(m_target);
    QIODevice::close();
    return true;
}

void WholeFileWriter::cancelWriting() {
    closeDescriptor();
    if (!m_tempPath.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_tempPath, QString())).constData());
    if (isOpen())
        QIODevice::close();
}

void WholeFileWriter::closeDescriptor() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

bool WholeFileWriter::fail(int error) {
    m_error = error;
    setErrorString(qt_error_string(error));
    return false;
}

std::optional<QString> WholeFileWriter::writeWhole(const QString& path, const QByteArray& bytes,
                                                   mode_t mode) {
    WholeFileWriter file(path, mode);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    return file.errorString();
}

void WholeFileWriter::removeLeftovers(const QString& path) {
    const QFileInfo target(replacedFile(path));
    const QRegularExpression ours(QStringLiteral("^%1%2[A-Za-z0-9]{%3}$")
                                      .arg(QRegularExpression::escape(target.fileName()),
                                           QRegularExpression::escape(kTempInfix))
                                      .arg(kTempRandomLength));
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray leftover = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        if (::lstat(leftover.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(leftover.constData());
    }
}
