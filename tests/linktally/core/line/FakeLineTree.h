// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <unistd.h>

// A root folder with proc/<pid>/{comm,cmdline} and sys/class/net/<if>/.
class FakeLineTree {
public:
    FakeLineTree() { QDir(m_dir.path()).mkpath(QStringLiteral("proc")); }

    QString root() const { return m_dir.path(); }

    // "pid comm argv0 args...": a process. "pid comm ": a zombie (empty
    // command line). "pid comm": one that ended after its name was read.
    // "pid": one that ended after /proc was listed.
    void addProcess(const QString& description) {
        const QStringList words = description.split(u' ');
        const QString folder = procFolder(words.at(0));
        QDir().mkpath(folder);
        if (words.size() > 1)
            write(folder + QStringLiteral("/comm"), words.at(1).toUtf8() + '\n');
        if (words.size() < 3)
            return;
        const QString argv = words.mid(2).join(u'\0');
        write(folder + QStringLiteral("/cmdline"),
              argv.isEmpty() ? QByteArray() : (argv + u'\0').toUtf8());
    }
    void removeProcess(const QString& pid) { QDir(procFolder(pid)).removeRecursively(); }
    // A new process in place of the one with the same pid: a new folder (so
    // a new inode, as the kernel gives a new process), made before the old
    // one goes.
    void replaceProcess(const QString& description, qint64 startTicks) {
        const QString pid = description.section(u' ', 0, 0);
        addProcess(QStringLiteral("new") + description);
        setStartTicks(QStringLiteral("new") + pid, startTicks);
        removeProcess(pid);
        QVERIFY(QDir(m_dir.path())
                    .rename(QStringLiteral("proc/new") + pid, QStringLiteral("proc/") + pid));
    }
    // The process's /proc/PID/stat, with its start time in clock ticks since
    // boot (field 22); a process without one has an unknown start time.
    void setStartTicks(const QString& pid, qint64 startTicks) {
        QStringList fields(18, QStringLiteral("0")); // fields 4 to 21
        fields << QString::number(startTicks);
        write(procFolder(pid) + QStringLiteral("/stat"),
              (pid + QStringLiteral(" (a (b) c) S ") + fields.join(u' ') + u'\n').toUtf8());
    }
    // Clock ticks since boot now, as /proc counts a process's start time.
    static qint64 nowTicks() {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return qint64(now.tv_sec) * ::sysconf(_SC_CLK_TCK);
    }

    // "name flags operstate carrier", as the kernel shows them in sysfs.
    void setInterface(const QString& description) {
        const QStringList words = description.split(u' ');
        const QString folder = m_dir.filePath(QStringLiteral("sys/class/net/") + words.at(0));
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/flags"), words.at(1).toUtf8() + '\n');
        write(folder + QStringLiteral("/operstate"), words.at(2).toUtf8() + '\n');
        write(folder + QStringLiteral("/carrier"), words.at(3).toUtf8() + '\n');
    }

    void removeProcFolder() { QDir(m_dir.filePath(QStringLiteral("proc"))).removeRecursively(); }

    // A file of the tree ("proc/4711/cmdline") whose read fails: a folder in
    // its place, since as root no mode bits keep a file from being read.
    void makeUnreadable(const QString& path) {
        QVERIFY(QFile::remove(m_dir.filePath(path)));
        QVERIFY(QDir(m_dir.path()).mkpath(path));
    }
    // A folder that only a user who may read any file can enter, as /proc
    // mounted with hidepid shows other users' processes; or back to normal.
    void setOpenToAll(const QString& folder, bool open) {
        QVERIFY(QFile::setPermissions(m_dir.filePath(folder),
                                      open ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::Permissions()));
    }
    // ... and readable again, with these bytes.
    void makeReadable(const QString& path, const QByteArray& bytes) {
        QVERIFY(QDir(m_dir.filePath(path)).removeRecursively());
        write(m_dir.filePath(path), bytes);
    }

private:
    QString procFolder(const QString& pid) const {
        return m_dir.filePath(QStringLiteral("proc/") + pid);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

// The connections of a snapshot as "handle entry-name" lines, for comparing.
inline QStringList listed(const LineSnapshot& s) {
    QStringList lines;
    for (const LineConnection& c : s.connections)
        lines.append(c.handle + u' ' + c.entryName);
    return lines;
}
