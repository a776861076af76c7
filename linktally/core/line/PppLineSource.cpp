// SPDX-License-Identifier: GPL-3.0-or-later
#include "PppLineSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

const QLatin1StringView kNetworkManagerPath("/org/freedesktop/NetworkManager/");

// Options whose value is a file or a command, never the tty.
const QStringList kOptionsWithPathValue = {
    QStringLiteral("file"),    QStringLiteral("logfile"),    QStringLiteral("record"),
    QStringLiteral("connect"), QStringLiteral("disconnect"), QStringLiteral("init"),
    QStringLiteral("welcome"), QStringLiteral("pty"),        QStringLiteral("socket")};

// Reads a small /proc or /sys file whole: 0, else the errno of the open or
// the read that failed.
int readSmallFile(int directory, const char* path, QByteArray& into) {
    into.clear();
    const int fd = ::openat(directory, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            into.append(buffer, n);
    const int error = n < 0 ? errno : 0;
    ::close(fd);
    return error;
}

// Errors that are no failed read: the file's process or interface has gone
// meanwhile, or the process is not ours to look at (/proc mounted with
// hidepid), which stays so on every look.
bool isNotThere(int error) {
    return error == ENOENT || error == ESRCH || error == EACCES || error == EPERM;
}

int readProcFile(int procFd, long pid, const char* file, QByteArray& into) {
    char path[64];
    std::snprintf(path, sizeof path, "%ld/%s", pid, file);
    return readSmallFile(procFd, path, into);
}

bool isPppdName(const QByteArray& comm) {
    return comm == "pppd\n" || comm == "pppd";
}

// A file of a process on the machine's own /proc; empty when it can't be read.
QByteArray ownProcFile(qint64 pid, const char* file) {
    QByteArray bytes;
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd >= 0) {
        readProcFile(procFd, long(pid), file, bytes);
        ::close(procFd);
    }
    return bytes;
}

QStringList argumentsOf(const QByteArray& cmdline) {
    QStringList arguments;
    for (const QByteArray& word : cmdline.split('\0'))
        arguments.append(QString::fromLocal8Bit(word));
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    if (!arguments.isEmpty())
        arguments.removeFirst(); // the program itself
    return arguments;
}

QString valueAfter(const QStringList& arguments, qsizetype optionIndex) {
    return optionIndex + 1 < arguments.size() ? arguments.at(optionIndex + 1) : QString();
}

bool isTtyWord(const QString& word) {
    if (word.startsWith(QLatin1StringView("/dev/")) && word.size() > 5)
        return true;
    static const QStringList prefixes = {QStringLiteral("tty"), QStringLiteral("rfcomm"),
                                         QStringLiteral("ircomm")};
    for (const QString& prefix : prefixes) {
        if (word.size() > prefix.size() && word.startsWith(prefix) &&
            std::all_of(word.begin() + prefix.size(), word.end(),
                        [](QChar c) { return c.isLetterOrNumber() || c == u'_'; }))
            return true;
    }
    return false;
}

QString ttyOf(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (kOptionsWithPathValue.contains(arguments.at(i))) {
            ++i;
            continue;
        }
        if (isTtyWord(arguments.at(i)))
            return arguments.at(i);
    }
    return QString();
}

struct ProcEntry {
    long pid;
    quint64 inode;
    bool operator<(const ProcEntry& other) const { return pid < other.pid; }
};

std::vector<ProcEntry> numericEntries(DIR* directory) {
    std::vector<ProcEntry> entries;
    while (const dirent* entry = ::readdir(directory)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid > 0 && end != entry->d_name && *end == '\0')
            entries.push_back({pid, quint64(entry->d_ino)});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A process this young may still exec another program.
constexpr qint64 kSettleSeconds = 5;
// Every name is read again on this look, for a later exec.
constexpr quint32 kLooksPerFullRead = 60;
// More pids made than this since the look before last: /proc is listed.
constexpr long kMostPidsLookedAt = 64;

qint64 clockTicksPerSecond() {
    static const qint64 ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    return ticks;
}

qint64 nowInClockTicks() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * clockTicksPerSecond() +
           qint64(now.tv_nsec) * clockTicksPerSecond() / 1000000000;
}

// Field 22 of /proc/PID/stat, counted after the name in parentheses (which
// may itself hold blanks and parentheses); -1 when it can't be read. Read on
// every look at a young process: it allocates nothing beyond the file.
qint64 startTicksOf(int procFd, long pid) {
    QByteArray stat;
    if (readProcFile(procFd, pid, "stat", stat) != 0)
        return -1;
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    const char* at = stat.constData() + nameEnd + 1;
    const char* const end = stat.constData() + stat.size();
    for (int field = 3; field <= 22; ++field) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (at == end)
            return -1;
        if (field == 22) {
            char* after = nullptr;
            const long long ticks = std::strtoll(at, &after, 10);
            return after != at && (after == end || std::isspace(static_cast<unsigned char>(*after)))
                       ? qint64(ticks)
                       : -1;
        }
        while (at < end && !std::isspace(static_cast<unsigned char>(*at)))
            ++at;
    }
    return -1;
}

// A pid that /proc does not list may be a thread's: its Tgid is another.
bool isProcess(int procFd, long pid) {
    QByteArray status;
    if (readProcFile(procFd, pid, "status", status) != 0)
        return false;
    const qsizetype at = status.indexOf("\nTgid:");
    return at >= 0 && status.mid(at + 6).simplified().split(' ').value(0).toLong() == pid;
}

bool isUpAndRunning(unsigned flags) {
    return (flags & IFF_UP) && (flags & IFF_RUNNING);
}

// The first line of a small sysfs file; a read that fails for another
// reason than the interface having gone sets `failed`.
QByteArray firstLine(const QString& path, bool& failed) {
    QByteArray bytes;
    const int error = readSmallFile(AT_FDCWD, QFile::encodeName(path).constData(), bytes);
    if (error && !isNotThere(error))
        failed = true;
    return bytes.split('\n').constFirst().trimmed();
}

// The pid a handle names; 0 unless it is a plain positive decimal number.
qint64 parsePid(const QString& handle) {
    if (handle.isEmpty() || handle.size() > 9 ||
        !std::all_of(handle.begin(), handle.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return handle.toLongLong();
}

} // namespace

PppLineSource::PppLineSource(const QString& root, PppdChoice choice)
    : m_root(QDir::cleanPath(root.isEmpty() ? QStringLiteral("/") : root))
    , m_realRoot(m_root == QLatin1StringView("/"))
    , m_choice(choice) {
    if (!m_realRoot)
        return;
    m_linkChanges = std::make_unique<LinkChanges>();
    m_procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_procFd >= 0)
        m_lastPid = std::make_unique<LastPid>();
}

PppLineSource::~PppLineSource() {
    if (m_procFd >= 0)
        ::close(m_procFd);
}

LineSnapshot PppLineSource::snapshot() {
    LineSnapshot s;
    readConnections(s);
    s.connected = someUpPppInterface(s.readFailed);
    if (m_choice == PppdChoice::NotNetworkManagers && s.connections.isEmpty())
        s.connected = false;
    return s;
}

void PppLineSource::readConnections(LineSnapshot& into) {
    ++m_look;
    m_nowTicks = nowInClockTicks();
    const std::optional<long> lastPid = m_lastPid ? m_lastPid->read() : std::nullopt;
    if (canLookAtChangesOnly(lastPid))
        lookAtChanges(*m_pidBeforeLast, *m_pidAtLastLook, *lastPid, into);
    else
        listProcesses(into);
    m_pidBeforeLast = m_pidAtLastLook;
    m_pidAtLastLook = lastPid;
}

// The pids made since the look before last are few and have not wrapped
// round, the last look could read everything, and this is no look that
// reads every name again.
bool PppLineSource::canLookAtChangesOnly(std::optional<long> lastPid) const {
    return lastPid && m_pidAtLastLook && m_pidBeforeLast && !m_listAgain &&
           m_look % kLooksPerFullRead != 0 && *m_pidBeforeLast <= *m_pidAtLastLook &&
           *m_pidAtLastLook <= *lastPid && *lastPid - *m_pidBeforeLast <= kMostPidsLookedAt;
}

// A process that is gone by the time its files are read, or that is not
// ours to look at, is skipped; one whose files can't be read for another
// reason leaves the snapshot incomplete (readFailed).
void PppLineSource::listProcesses(LineSnapshot& into) {
    const QByteArray procDir = QFile::encodeName(m_root + QStringLiteral("/proc"));
    DIR* directory = ::opendir(procDir.constData());
    if (!directory) {
        into.readFailed = true;
        m_listAgain = true;
        return;
    }
    const int procFd = ::dirfd(directory);
    const std::vector<ProcEntry> entries = numericEntries(directory);
    for (const auto& [pid, inode] : entries)
        lookAt(procFd, pid, inode, into);
    ::closedir(directory);
    forgetProcessesNotListed(qsizetype(entries.size()));
    into.listReadable = true;
    m_listAgain = into.readFailed;
}

// Without listing /proc: the pppds and the young processes remembered, and
// the pids made since the look before last (the newer ones, made since the
// last look, taken as new processes even where a pid is remembered). The
// pids made just before the last look are looked at again, for a process
// whose pid was handed out before it showed in /proc.
void PppLineSource::lookAtChanges(long pidBeforeLast, long pidAtLastLook, long lastPid,
                                  LineSnapshot& into) {
    std::vector<long> pids;
    for (auto seen = m_seen.cbegin(); seen != m_seen.cend(); ++seen)
        if (seen->pppd || !isOldEnough(*seen))
            pids.push_back(seen.key());
    for (long pid = pidBeforeLast + 1; pid <= lastPid; ++pid) {
        if (pid > pidAtLastLook)
            m_seen.remove(pid);
        if (!m_seen.contains(pid))
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    for (const long pid : pids)
        lookAt(m_procFd, pid, std::nullopt, into);
    into.listReadable = true;
    m_listAgain = into.readFailed;
}

void PppLineSource::lookAt(int procFd, long pid, std::optional<quint64> inode, LineSnapshot& into) {
    int error = 0;
    const std::optional<bool> pppd = isPppd(procFd, pid, inode, error);
    if (error)
        into.readFailed = into.readFailed || !isNotThere(error);
    else if (*pppd)
        addIfStillRunning(procFd, pid, into);
}

// Lists the pppd unless it has ended (or is a zombie) or is one that
// NetworkManager started while its connections are listed from the bus (and
// not listed anyway).
void PppLineSource::addIfStillRunning(int procFd, long pid, LineSnapshot& into) const {
    QByteArray cmdline;
    const int error = readProcFile(procFd, pid, "cmdline", cmdline);
    if (error) {
        into.readFailed = into.readFailed || !isNotThere(error);
        return;
    }
    if (cmdline.isEmpty())
        return; // a zombie
    const QStringList arguments = argumentsOf(cmdline);
    const QString handle = QString::number(pid);
    if (m_choice == PppdChoice::NotNetworkManagers && startedByNetworkManager(arguments) &&
        !m_listedAnyway.contains(handle))
        return;
    into.connections.append({handle, entryNameFor(arguments, pid)});
}

// `inode` is that of the pid's entry in the listing of /proc; without one
// (a pid looked at directly) a remembered pid is the same process, and a
// new one named pppd counts only when it is a process, not a thread.
std::optional<bool> PppLineSource::isPppd(int procFd, long pid, std::optional<quint64> inode,
                                          int& error) {
    const auto seen = m_seen.find(pid);
    const bool sameProcess = seen != m_seen.end() && (!inode || seen->inode == *inode);
    if (sameProcess && isSettled(*seen)) {
        seen->lastLook = m_look;
        return seen->pppd;
    }
    QByteArray comm;
    error = readProcFile(procFd, pid, "comm", comm);
    if (error) {
        m_seen.remove(pid);
        return std::nullopt;
    }
    const qint64 startTicks =
        sameProcess && seen->startTicks >= 0 ? seen->startTicks : startTicksOf(procFd, pid);
    const quint64 knownInode = inode ? *inode : (sameProcess ? seen->inode : 0);
    const bool pppd = isPppdName(comm) && (knownInode != 0 || isProcess(procFd, pid));
    m_seen.insert(pid, {knownInode, startTicks, pppd, m_look});
    return pppd;
}

bool PppLineSource::isSettled(const ProcessSeen& seen) const {
    return isOldEnough(seen) && m_look % kLooksPerFullRead != 0;
}

bool PppLineSource::isOldEnough(const ProcessSeen& seen) const {
    return seen.startTicks >= 0 &&
           m_nowTicks - seen.startTicks >= kSettleSeconds * clockTicksPerSecond();
}

void PppLineSource::forgetProcessesNotListed(qsizetype listed) {
    if (m_seen.size() <= listed)
        return; // every process remembered was listed on this look
    m_seen.removeIf([this](const auto& seen) { return seen.value().lastLook != m_look; });
}

QString PppLineSource::callNameOf(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == QLatin1StringView("call") || word == QLatin1StringView("linkname")) {
            const QString name = valueAfter(arguments, i);
            if (!name.isEmpty())
                return name;
        }
    }
    return QString();
}

QString PppLineSource::entryNameFor(const QStringList& arguments, qint64 pid) {
    const QString name = callNameOf(arguments);
    if (!name.isEmpty())
        return name;
    const QString tty = ttyOf(arguments);
    return tty.isEmpty() ? QStringLiteral("pppd %1").arg(pid) : tty;
}

bool PppLineSource::startedByNetworkManager(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1StringView("ipparam") &&
            valueAfter(arguments, i).startsWith(kNetworkManagerPath))
            return true;
    }
    return false;
}

bool PppLineSource::someUpPppInterface(bool& readFailed) {
    if (!m_realRoot)
        return someUpPppInterfaceInSysfs(readFailed);
    if (m_linkChanges->takeChanged() || !m_pppUp) {
        bool failed = false;
        const bool up = readUpPppInterface(failed);
        m_pppUp = failed ? std::nullopt : std::optional<bool>(up);
        readFailed = readFailed || failed;
        return up;
    }
    return *m_pppUp;
}

bool PppLineSource::readUpPppInterface(bool& readFailed) const {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        readFailed = true;
        return false;
    }
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
        up =
            a->ifa_name && std::strncmp(a->ifa_name, "ppp", 3) == 0 && isUpAndRunning(a->ifa_flags);
    ::freeifaddrs(list);
    return up;
}

bool PppLineSource::someUpPppInterfaceInSysfs(bool& readFailed) const {
    const QDir net(m_root + QStringLiteral("/sys/class/net"));
    for (const QString& name :
         net.entryList({QStringLiteral("ppp*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = net.filePath(name) + u'/';
        bool ok = false;
        const unsigned flags =
            firstLine(folder + QStringLiteral("flags"), readFailed).toUInt(&ok, 0);
        if (!ok || !(flags & IFF_UP))
            continue;
        const QByteArray operstate = firstLine(folder + QStringLiteral("operstate"), readFailed);
        const bool running =
            operstate == "up" || (operstate == "unknown" &&
                                  firstLine(folder + QStringLiteral("carrier"), readFailed) == "1");
        if (running)
            return true;
    }
    return false;
}

std::optional<HangUpFailure> PppLineSource::hangUp(const LineConnection& connection) {
    if (!m_realRoot)
        return HangUpFailure{
            QCoreApplication::translate("PppLineSource",
                                        "the line is read from %1, where there is no process "
                                        "to stop")
                .arg(m_root),
            QString()};
    const qint64 pid = parsePid(connection.handle);
    if (pid <= 0)
        return HangUpFailure{QCoreApplication::translate("PppLineSource", "\"%1\" names no process")
                                 .arg(connection.handle),
                             QString()};
    // Hold the process by a pidfd while checking its name, so that a pid
    // reused by another program in the meantime is never signalled.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (pidfd < 0 && errno != ENOSYS)
        return hasEnded(pid);
    const bool stillPppd = isPppdName(ownProcFile(pid, "comm"));
    int error = 0;
    if (stillPppd) {
        const long sent = pidfd >= 0 ? ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0)
                                     : ::kill(pid_t(pid), SIGTERM);
        error = sent == 0 ? 0 : errno;
    }
    if (pidfd >= 0)
        ::close(pidfd);
    if (!stillPppd || error == ESRCH)
        return hasEnded(pid);
    if (error == EPERM)
        return notPermitted(pid);
    if (error)
        return HangUpFailure{
            QCoreApplication::translate("PppLineSource",
                                        "SIGTERM to its pppd (process %1) failed: %2")
                .arg(QString::number(pid), QString::fromLocal8Bit(std::strerror(error))),
            QCoreApplication::translate("PppLineSource",
                                        "Hang it up with \"%1\" or in your network settings.")
                .arg(stopCommand(pid))};
    return std::nullopt;
}

HangUpFailure PppLineSource::hasEnded(qint64 pid) {
    return HangUpFailure{
        QCoreApplication::translate("PppLineSource", "its pppd (process %1) has already ended")
            .arg(pid),
        QCoreApplication::translate("PppLineSource",
                                    "If the line is still up, try again, or hang it up with "
                                    "\"poff\" or in your network settings.")};
}

HangUpFailure PppLineSource::notPermitted(qint64 pid) {
    return HangUpFailure{
        QCoreApplication::translate("PppLineSource",
                                    "its pppd (process %1) belongs to %2, and Linktally may "
                                    "stop only a pppd of your own")
            .arg(QString::number(pid), ownerOf(pid)),
        QCoreApplication::translate("PppLineSource",
                                    "Hang it up as that user or as root, for example with "
                                    "\"sudo %1\", or in your network settings.")
            .arg(stopCommand(pid))};
}

// The user name of the process's real user, from /proc/PID/status.
QString PppLineSource::ownerOf(qint64 pid) {
    const QByteArray status = ownProcFile(pid, "status");
    const qsizetype at = status.indexOf("\nUid:");
    bool ok = false;
    const uid_t uid =
        at < 0 ? 0 : uid_t(status.mid(at + 5).simplified().split(' ').value(0).toUInt(&ok));
    if (!ok)
        return QCoreApplication::translate("PppLineSource", "another user");
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QCoreApplication::translate("PppLineSource", "user %1").arg(uid);
}

// `poff NAME` for a pppd started with "call NAME" (or given a linkname),
// else a plain kill of its pid.
QString PppLineSource::stopCommand(qint64 pid) {
    const QString name = callNameOf(argumentsOf(ownProcFile(pid, "cmdline")));
    return name.isEmpty() ? QStringLiteral("kill %1").arg(pid) : QStringLiteral("poff ") + name;
}
