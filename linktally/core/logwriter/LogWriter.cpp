// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogWriter.h"

#include "DataFolder.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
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
// line ended first, so the next record starts on a line of its own.
QByteArray startsOnNewLine(int fd, off_t size) {
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n')
        return QByteArray(LogFormat::kLineEnd);
    return QByteArray();
}

// Appends the bytes in one write to a private file; a write that fails
// part-way is cut back off, so the file is then as it was. Only into a
// regular file: a FIFO or a link to /dev/null would take the record and
// keep nothing of it.
bool appendWhole(const QString& filePath, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(filePath);
    const int fd =
        ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat before {};
    bool written = false;
    if (::fstat(fd, &before) == 0 && S_ISREG(before.st_mode)) {
        written = writeAll(fd, startsOnNewLine(fd, before.st_size) + bytes);
        if (!written)
            (void)::ftruncate(fd, before.st_size);
    }
    if (::close(fd) != 0)
        written = false;
    return written;
}

// The records kept from an earlier run, ending with a whole line; nothing
// when there is no such file (or it can't be read, so it is left alone).
std::optional<QByteArray> readKept(const QString& path) {
    QFile file;
    if (RegularFile::openForReading(file, path) != RegularFile::Opened::Yes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += LogFormat::kLineEnd;
    return bytes;
}

// Once its records are in the log the file must go, or they would be
// added again; emptied when it can't be removed.
void discardKept(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        (void)::truncate(name.constData(), 0);
}

} // namespace

LogWriter::LogWriter()
    : m_path(DataFolder::filePath(QString::fromLatin1(LogFormat::kFileName)))
    , m_inDataFolder(true) {}

LogWriter::~LogWriter() {
    if (hasPending())
        finish();
}

bool LogWriter::append(const LogEntry& entry) {
    const bool wasWaiting = hasPending();
    m_pending.append(LogFormat::record(entry));
    const Outcome outcome = writePending(kLockWaitMs);
    noteOutcome(outcome, wasWaiting);
    return outcome == Outcome::Written;
}

bool LogWriter::retryPending(int lockWaitMs) {
    if (!hasPending())
        return true;
    const Outcome outcome = writePending(lockWaitMs);
    noteOutcome(outcome, true);
    return outcome == Outcome::Written;
}

bool LogWriter::takeFailureNotice() {
    if (!hasPending() || m_told)
        return false;
    if (!m_unwritable && m_failingSince.elapsed() < kBusyNoticeAfterMs)
        return false;
    m_told = true;
    return true;
}

LogWriter::Finish LogWriter::finish() {
    if (retryPending(kExitLockWaitMs))
        return Finish::NothingWaiting;
    return keepForNextTime() ? Finish::KeptForNextTime : Finish::Lost;
}

// Records kept from an earlier run go first, then the waiting ones, all in
// one write under the lock.
LogWriter::Outcome LogWriter::writePending(int lockWaitMs) {
    if (m_inDataFolder && !DataFolder::ensureExists())
        return Outcome::Unwritable;
    const LogFileLock lock(m_path, lockWaitMs);
    if (!lock.isLocked())
        return lock.timedOut() ? Outcome::Busy : Outcome::Unwritable;
    const std::optional<QByteArray> kept = readKept(pendingPath());
    if (!appendWhole(m_path, kept.value_or(QByteArray()) + m_pending.join()))
        return Outcome::Unwritable;
    m_pending.clear();
    if (kept)
        discardKept(pendingPath());
    return Outcome::Written;
}

void LogWriter::noteOutcome(Outcome outcome, bool wasWaiting) {
    if (outcome == Outcome::Written) {
        m_unwritable = false;
        m_told = false;
        return;
    }
    if (!wasWaiting)
        m_failingSince.start();
    if (outcome == Outcome::Unwritable)
        m_unwritable = true;
}

bool LogWriter::keepForNextTime() {
    if (!appendWhole(pendingPath(), m_pending.join()))
        return false;
    m_pending.clear();
    return true;
}
