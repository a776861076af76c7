/*
 * Implements LineSource for pppd on Linux, reading everything below a root directory. The
 * connection list is each pppd found in root/proc, in ascending pid order, named by its call or
 * linkname value, else its tty, else "pppd <pid>"; with NotNetworkManagers, pppd started by
 * NetworkManager is left out. "Connected" means some ppp* interface is up and running: from
 * getifaddrs when the root is "/", otherwise from the sysfs files under the root. hangUp signals a
 * pppd only when the root is "/".
 */
#include "PppLineSource.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// An ipparam value starting with this path marks a pppd started by NetworkManager.
const QLatin1StringView kNetworkManagerPath("/org/freedesktop/NetworkManager/");

// Options whose value is a file or a command, never the tty.
const QStringList kOptionsWithPathValue = {
    QStringLiteral("file"),    QStringLiteral("logfile"), QStringLiteral("record"),
    QStringLiteral("connect"), QStringLiteral("disconnect"), QStringLiteral("init"),
    QStringLiteral("welcome"), QStringLiteral("pty"),     QStringLiteral("socket")};

// Reads a small /proc or /sys file whole; false when it can't be opened
// (for /proc: the process is gone).
bool readSmallFile(int directory, const char* path, QByteArray& into) {
    // openat resolves the path relative to the given directory descriptor, so "<pid>/comm" is read
    // inside the chosen proc folder.
    const int fd = ::openat(directory, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    into.clear();
    char buffer[4096];
    ssize_t n;
    // Reads until EOF, retrying reads interrupted by signals; any other error ends the loop.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) into.append(buffer, n);
    ::close(fd);
    // True only on a clean EOF; on a read error the bytes already appended stay in into, but false
    // is returned.
    return n == 0;
}

bool readProcFile(int procFd, long pid, const char* file, QByteArray& into) {
    char path[64];
    std::snprintf(path, sizeof path, "%ld/%s", pid, file);
    return readSmallFile(procFd, path, into);
}

bool isPppd(int procFd, long pid) {
    QByteArray comm;
    // /proc ends comm with a newline; both forms are accepted.
    return readProcFile(procFd, pid, "comm", comm) && (comm == "pppd\n" || comm == "pppd");
}

QStringList argumentsOf(const QByteArray& cmdline) {
    QStringList arguments;
    // cmdline is NUL-separated with a trailing NUL; for example "pppd\0call\0isp\0" splits to
    // pppd, call, isp and an empty word, and leaves call, isp.
    for (const QByteArray& word : cmdline.split('\0')) arguments.append(QString::fromLocal8Bit(word));
    if (!arguments.isEmpty() && arguments.last().isEmpty()) arguments.removeLast();
    if (!arguments.isEmpty()) arguments.removeFirst(); // the program itself
    return arguments;
}

QString valueAfter(const QStringList& arguments, qsizetype optionIndex) {
    // Empty when the option is the last word.
    return optionIndex + 1 < arguments.size() ? arguments.at(optionIndex + 1) : QString();
}

bool isTtyWord(const QString& word) {
    // Any /dev/ path longer than "/dev/" counts; otherwise a known prefix followed by at least one
    // letter, digit or underscore, so ttyS0 and rfcomm0 match while tty and tty-1 do not.
    if (word.startsWith(QLatin1StringView("/dev/")) && word.size() > 5) return true;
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
        // The next word is skipped; for example logfile /dev/null ttyS0 yields ttyS0, not
        // /dev/null.
        if (kOptionsWithPathValue.contains(arguments.at(i))) {
            ++i;
            continue;
        }
        if (isTtyWord(arguments.at(i))) return arguments.at(i);
    }
    return QString();
}

std::vector<long> numericEntries(DIR* directory) {
    std::vector<long> pids;
    while (const dirent* entry = ::readdir(directory)) {
        char* end = nullptr;
        // Only names that are wholly a positive decimal number are kept, so entries like self or
        // 1x are dropped; the sort gives pid order.
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid > 0 && end != entry->d_name && *end == '\0') pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

// Both flags are required: up and running.
bool isUpAndRunning(unsigned flags) { return (flags & IFF_UP) && (flags & IFF_RUNNING); }

QByteArray firstLine(const QString& path) {
    QFile file(path);
    // First line with whitespace trimmed; empty when the file can't be opened.
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray();
}

// The pid a handle names; 0 unless it is a plain positive decimal number.
qint64 parsePid(const QString& handle) {
    // Only 1 to 9 decimal digits, so signs, spaces and overlong text give 0, and "0" itself also
    // yields 0.
    if (handle.isEmpty() || handle.size() > 9 ||
        !std::all_of(handle.begin(), handle.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return handle.toLongLong();
}

} // namespace

// An empty root means "/"; m_realRoot is set only when the cleaned root is exactly "/".
PppLineSource::PppLineSource(const QString& root, PppdChoice choice)
    : m_root(QDir::cleanPath(root.isEmpty() ? QStringLiteral("/") : root))
    , m_realRoot(m_root == QLatin1StringView("/"))
    , m_choice(choice) {}

LineSnapshot PppLineSource::snapshot() {
    LineSnapshot s;
    s.listReadable = readConnections(s.connections);
    // connected comes from the interfaces alone, independent of the list.
    s.connected = someUpPppInterface();
    // With NotNetworkManagers, a ppp interface that is up while no pppd is listed, such as one
    // whose pppd was skipped as NetworkManager's, does not count as connected.
    if (m_choice == PppdChoice::NotNetworkManagers && s.connections.isEmpty()) s.connected = false;
    return s;
}

bool PppLineSource::readConnections(QList<LineConnection>& into) const {
    const QByteArray procDir = QFile::encodeName(m_root + QStringLiteral("/proc"));
    DIR* directory = ::opendir(procDir.constData());
    // An unreadable proc folder gives listReadable false with an empty list.
    if (!directory) return false;
    // The descriptor belongs to the DIR and stays valid until closedir.
    const int procFd = ::dirfd(directory);
    QByteArray cmdline;
    for (const long pid : numericEntries(directory)) {
        if (!isPppd(procFd, pid)) continue;
        if (!readProcFile(procFd, pid, "cmdline", cmdline) || cmdline.isEmpty()) continue; // gone, or a zombie
        const QStringList arguments = argumentsOf(cmdline);
        if (m_choice == PppdChoice::NotNetworkManagers && startedByNetworkManager(arguments)) continue;
        // The handle is the pid as decimal text, which parsePid reads back in hangUp.
        into.append({QString::number(pid), entryNameFor(arguments, pid)});
    }
    ::closedir(directory);
    return true;
}

QString PppLineSource::entryNameFor(const QStringList& arguments, qint64 pid) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        // The first call or linkname with a non-empty value wins; for example, ttyS0 call work
        // gives work, and with neither present ttyS0 is used.
        if (word == QLatin1StringView("call") || word == QLatin1StringView("linkname")) {
            const QString name = valueAfter(arguments, i);
            if (!name.isEmpty()) return name;
        }
    }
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

bool PppLineSource::someUpPppInterface() const {
    // A root other than "/" is read from its sysfs tree, since getifaddrs sees only the live
    // system.
    if (!m_realRoot) return someUpPppInterfaceInSysfs();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    // Stops at the first ppp interface that is up and running.
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_name && std::strncmp(a->ifa_name, "ppp", 3) == 0 && isUpAndRunning(a->ifa_flags);
    ::freeifaddrs(list);
    return up;
}

bool PppLineSource::someUpPppInterfaceInSysfs() const {
    const QDir net(m_root + QStringLiteral("/sys/class/net"));
    for (const QString& name : net.entryList({QStringLiteral("ppp*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = net.filePath(name) + u'/';
        bool ok = false;
        // Base 0 accepts the 0x-prefixed hex that sysfs writes; an unreadable or unparsable flags
        // file skips the interface.
        const unsigned flags = firstLine(folder + QStringLiteral("flags")).toUInt(&ok, 0);
        if (!ok || !(flags & IFF_UP)) continue;
        const QByteArray operstate = firstLine(folder + QStringLiteral("operstate"));
        // Running means operstate "up", or "unknown" with carrier "1".
        const bool running = operstate == "up" ||
                             (operstate == "unknown" && firstLine(folder + QStringLiteral("carrier")) == "1");
        if (running) return true;
    }
    return false;
}

void PppLineSource::hangUp(const LineConnection& connection) {
    const qint64 pid = parsePid(connection.handle);
    // Nothing is sent for a non-real root or a handle that isn't a plain positive pid.
    if (!m_realRoot || pid <= 0) return;
    // Hold the process by a pidfd while checking its name, so that a pid
    // reused by another program in the meantime is never signalled.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    // A pidfd_open failure gives up unless the kernel lacks the call (ENOSYS); then the name check
    // is followed by plain kill.
    if (pidfd < 0 && errno != ENOSYS) return;
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // SIGTERM goes only to a process that /proc still names pppd.
    const bool stillPppd = procFd >= 0 && isPppd(procFd, long(pid));
    if (procFd >= 0) ::close(procFd);
    if (stillPppd) {
        if (pidfd >= 0)
            ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0);
        else
            ::kill(pid_t(pid), SIGTERM);
    }
    if (pidfd >= 0) ::close(pidfd);
}

