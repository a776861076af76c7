#include "LogWriter.h"

#include "DataFolder.h"
#include "LogFileLock.h"
#include "LogFormat.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// A file that ends inside a line (cut short, or edited by hand) gets its
// line ended first, so the marker stands on a line of its own.
QByteArray startsOnNewLine(int fd, off_t size) {
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n')
        return QByteArray(LogFormat::kLineEnd);
    return QByteArray();
}

} // namespace

LogWriter::LogWriter()
    : m_path(DataFolder::filePath(QString::fromLatin1(LogFormat::kFileName)))
    , m_inDataFolder(true) {}

bool LogWriter::append(const LogEntry& entry) {
    if (m_inDataFolder && !DataFolder::ensureExists())
        return false;
    const LogFileLock lock(m_path);
    if (!lock.isLocked())
        return false;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat before {};
    bool written = false;
    if (::fstat(fd, &before) == 0) {
        written = writeAll(fd, startsOnNewLine(fd, before.st_size) + LogFormat::record(entry));
        // Take back whatever part of the record did reach the file.
        if (!written)
            (void)::ftruncate(fd, before.st_size);
    }
    if (::close(fd) != 0)
        written = false;
    return written;
}
