// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LastPid.h"
#include "LineSource.h"
#include "LinkChanges.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

// The dial-up line as the pppd daemons and the kernel's ppp interfaces show it.
//
// Connection list: every running process whose /proc/PID/comm is "pppd", in
// pid order. A process that is gone by the time its files are read, and a
// zombie (empty command line), is not listed, nor is one the user may not
// look at (hidepid); a process whose files can't be read for another reason,
// like /proc itself or the interface list, makes the snapshot readFailed.
// The entry name is the word after the first "call" or "linkname" on its
// command line, else its tty (an argument under /dev/ or a bare tty name
// such as ttyS0), else "pppd" and the pid ("pppd 4711"). The handle is the
// pid.
//
// A tick that finds nothing changed costs little: what a process is (a pppd
// or not) is remembered by pid and by its /proc entry's inode, which the
// kernel gives each process anew, so a pid reused by a new process is looked
// at again. A process younger than a few seconds (its start time from
// /proc/PID/stat) may still exec another program, so its name is read on
// every look until it is older; one whose start time can't be read, on every
// look; and every name is read again on every 60th look, for a program that
// execs pppd later in its life. A pppd's command line is read on every look,
// so one that has ended (a zombie) leaves the list at once.
//
// On the real root /proc is listed only now and then: the kernel's last pid
// handed out (LastPid) tells which pids were made since the last looks, and
// while they are few a look reads only what can have changed: the pppds
// remembered (their command lines), the processes still young (their names)
// and the pids just made (names and start times; a pid that is a thread's is
// no pppd). A look at a machine where nothing happened reads one small file
// and the pppds' command lines. /proc is listed on the first two looks,
// after a look that could not read everything, when more than 64 pids were
// made since the look before last or the pids wrapped round, and on every
// 60th look.
//
// "Connected": some interface whose name starts with "ppp" is up and running
// (IFF_UP and IFF_RUNNING). On the real root this comes from getifaddrs(),
// which sees the network namespace of the object's thread, read again only
// after the kernel has sent a link event (LinkChanges). Below any other
// root the interfaces are read from <root>/sys/class/net/<name>/: the hex
// `flags` must carry IFF_UP, and the link is running when `operstate` is
// "up", or "unknown" with `carrier` "1" (the kernel never shows IFF_RUNNING
// in sysfs; TUN and ppp links report operstate "unknown").
//
// A test tree therefore looks like
//   <root>/proc/<pid>/comm       "pppd\n"
//   <root>/proc/<pid>/cmdline    "/usr/sbin/pppd\0call\0myisp\0"
//   <root>/sys/class/net/ppp0/{flags,operstate,carrier}
//
// NetworkManager runs pppd for its own mobile broadband and PPPoE
// connections and marks them with "ipparam /org/freedesktop/NetworkManager/...".
// When NetworkManager's connections are listed from the bus as well, those
// pppds are left out (PppdChoice::NotNetworkManagers) so that no connection
// counts twice; "connected" then needs one of the remaining pppds listed.
class PppLineSource : public LineSource {
public:
    enum class PppdChoice { All, NotNetworkManagers };

    explicit PppLineSource(const QString& root = QStringLiteral("/"),
                           PppdChoice choice = PppdChoice::All);
    ~PppLineSource() override;
    PppLineSource(const PppLineSource&) = delete;
    PppLineSource& operator=(const PppLineSource&) = delete;

    LineSnapshot snapshot() override;
    // Which pppds the next snapshots list; what is remembered of each
    // process stays.
    void setChoice(PppdChoice choice) { m_choice = choice; }
    // Pppds listed under NotNetworkManagers all the same, though
    // NetworkManager started them (handles, as listed).
    void setListedAnyway(const QSet<QString>& handles) { m_listedAnyway = handles; }
    // SIGTERM to the pppd, after checking that the pid still belongs to a
    // pppd. Only the pppd's real user and root may signal it: a pppd that
    // root started (ifup, an init script, a service) can't be stopped by a
    // user, while one that a member of group dip started with `pon` keeps
    // that member as its real user and can. Fails when the pppd has ended,
    // when the signal is not permitted, and below a test root (there is no
    // real process to signal).
    std::optional<HangUpFailure> hangUp(const LineConnection& connection) override;

    // The entry name for a pppd with this command line (arguments without
    // the program name).
    static QString entryNameFor(const QStringList& arguments, qint64 pid);
    static bool startedByNetworkManager(const QStringList& arguments);

private:
    // What a /proc entry was found to be.
    struct ProcessSeen {
        quint64 inode = 0;
        qint64 startTicks = -1; // since boot, in clock ticks; -1: unknown
        bool pppd = false;
        quint32 lastLook = 0; // the look that last listed it
    };

    void readConnections(LineSnapshot& into);
    bool canLookAtChangesOnly(std::optional<long> lastPid) const;
    void listProcesses(LineSnapshot& into);
    void lookAtChanges(long pidBeforeLast, long pidAtLastLook, long lastPid, LineSnapshot& into);
    void lookAt(int procFd, long pid, std::optional<quint64> inode, LineSnapshot& into);
    void addIfStillRunning(int procFd, long pid, LineSnapshot& into) const;
    // Whether the process is a pppd; nullopt when its name could not be read
    // (`error` says why).
    std::optional<bool> isPppd(int procFd, long pid, std::optional<quint64> inode, int& error);
    bool isSettled(const ProcessSeen& seen) const;
    bool isOldEnough(const ProcessSeen& seen) const;
    void forgetProcessesNotListed(qsizetype listed);
    bool someUpPppInterface(bool& readFailed);
    bool readUpPppInterface(bool& readFailed) const;
    bool someUpPppInterfaceInSysfs(bool& readFailed) const;

    // The word after "call" or "linkname", if any.
    static QString callNameOf(const QStringList& arguments);
    static HangUpFailure hasEnded(qint64 pid);
    static HangUpFailure notPermitted(qint64 pid);
    static QString ownerOf(qint64 pid);
    // What stops the pppd from a shell: `poff NAME`, else `kill PID`.
    static QString stopCommand(qint64 pid);

    QString m_root;
    bool m_realRoot;
    PppdChoice m_choice;
    QSet<QString> m_listedAnyway;
    QHash<long, ProcessSeen> m_seen;
    quint32 m_look = 0;
    qint64 m_nowTicks = 0;
    std::unique_ptr<LinkChanges> m_linkChanges; // on the real root only
    std::unique_ptr<LastPid> m_lastPid;         // on the real root only
    int m_procFd = -1;                          // the real root's /proc
    std::optional<long> m_pidAtLastLook;
    std::optional<long> m_pidBeforeLast;
    bool m_listAgain = true;     // the last look could not read everything
    std::optional<bool> m_pppUp; // the last interface list read
};
