// SPDX-License-Identifier: GPL-3.0-or-later
// The ppp line source and the line queries against made-up /proc and /sys
// trees: what is listed, what each query answers in each detection mode, and
// how a whole dial reads tick by tick.
#include "DetectConnection.h"
#include "FakeLineTree.h"
#include "PppLineSource.h"
#include "WithoutCapabilities.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kInit = QStringLiteral("1 systemd /sbin/init");
const QString kShell = QStringLiteral("880 bash -bash");
const QString kMyIsp = QStringLiteral("4711 pppd /usr/sbin/pppd call myisp");
const QString kOther = QStringLiteral("900 pppd /usr/sbin/pppd /dev/ttyUSB0 115200 linkname other");
const QString kPppUp = QStringLiteral("ppp0 0x1091 unknown 1");
const QString kPppDown = QStringLiteral("ppp0 0x1090 down 0");

// The line states the query tables start from.
void buildTree(FakeLineTree& tree, const QString& state) {
    // Models a line whose process list can't be read while a ppp link is up: with /proc gone, the
    // queries rows expect isConnected true, no single connection and an empty name.
    if (state == QLatin1StringView("unreadable")) {
        tree.removeProcFolder();
        tree.setInterface(kPppUp);
        return;
    }
    // Each other state starts from init alone ("none"); "dialling" adds the myisp pppd with no
    // link; "established" adds ppp0 up; the "two" states add the pppd named other, and "two, one
    // up" also brings ppp0 up.
    tree.addProcess(kInit);
    if (state != QLatin1StringView("none"))
        tree.addProcess(kMyIsp);
    if (state.startsWith(QLatin1StringView("two")))
        tree.addProcess(kOther);
    if (state == QLatin1StringView("established") || state == QLatin1StringView("two, one up"))
        tree.setInterface(kPppUp);
}

// A TUN link with a name of our choosing in the calling thread's network
// namespace, for as long as it is open; running once set up.
class TunLink {
public:
    // When either the open or TUNSETIFF fails, the descriptor ends as -1 and isOpen() answers
    // false; the zeroed request and the IFNAMSIZ - 1 copy keep the name null-terminated.
    explicit TunLink(const QString& name) {
        m_fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        ifreq request{};
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::strncpy(request.ifr_name, name.toLatin1().constData(), IFNAMSIZ - 1);
        if (m_fd >= 0 && ::ioctl(m_fd, TUNSETIFF, &request) != 0)
            close();
        // The name is kept even when opening failed, so setUp() still asks the kernel by that name
        // and reports its failure.
        m_name = name.toLatin1();
    }
    // Closing the last descriptor of a TUN link that was not made persistent removes the link,
    // which linkEventsBetweenLooks relies on to make a link vanish.
    ~TunLink() { close(); }
    // Copies are forbidden because two objects would close the same descriptor.
    TunLink(const TunLink&) = delete;
    TunLink& operator=(const TunLink&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Resetting to -1 lets close() be called early by a test and again by the destructor without
    // closing a descriptor twice.
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Reads the link's flags with SIOCGIFFLAGS and writes them back with only IFF_UP set or
    // cleared, so the other flags stay as the kernel had them; either ioctl failing makes the
    // result false.
    bool setUp(bool up) const {
        const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, m_name.constData(), IFNAMSIZ - 1);
        bool done = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags = short(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
        done = done && ::ioctl(sock, SIOCSIFFLAGS, &request) == 0;
        ::close(sock);
        return done;
    }

private:
    // -1 means no link is held open.
    int m_fd = -1;
    QByteArray m_name;
};

} // namespace

class TestPppLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapshotReadsTree_data();
    void snapshotReadsTree();
    void entryName_data();
    void entryName();
    void networkManagersPppdsLeftOutWhenAsked();
    void failedReadsMarkTheSnapshot_data();
    void failedReadsMarkTheSnapshot();
    void unreadableTicksKeepTheConnection();
    void processNotOursToLookAtIsNoFailedRead();
    void queries_data();
    void queries();
    void dialTickByTick_data();
    void dialTickByTick();
    void oneTickReadsTheLineOnce();
    void processesChangingBetweenLooks_data();
    void processesChangingBetweenLooks();
    void settledProgramsAreNotReadAgain();
    void linkEventsBetweenLooks();
};

// Each row gives the process lines and interface lines of a made-up tree, the pppds expected in
// the form listed() gives (pid, then entry name) and whether the line counts as connected.
void TestPppLine::snapshotReadsTree_data() {
    QTest::addColumn<QStringList>("processes");
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("connected");

    const QString eth0 = QStringLiteral("eth0 0x1003 up 1");
    // An ethernet link that is up never makes the line connected; only ppp links count.
    QTest::newRow("no pppd") << QStringList{kInit, kShell} << QStringList{eth0} << QStringList{}
                             << false;
    // Names that merely begin with pppd are not pppds.
    QTest::newRow("only look-alike names")
        << QStringList{kInit, QStringLiteral("300 pppdump pppdump call x"),
                       QStringLiteral("301 pppd-helper a")}
        << QStringList{} << QStringList{} << false;
    QTest::newRow("one dialling") << QStringList{kInit, kMyIsp} << QStringList{eth0}
                                  << QStringList{QStringLiteral("4711 myisp")} << false;
    QTest::newRow("one established") << QStringList{kInit, kMyIsp} << QStringList{eth0, kPppUp}
                                     << QStringList{QStringLiteral("4711 myisp")} << true;
    // Connected needs the link's flags to carry IFF_UP and its carrier field to be 1; the next
    // three rows break one of these at a time, and an operstate of either unknown or up passes.
    QTest::newRow("link down, pppd still there")
        << QStringList{kMyIsp} << QStringList{kPppDown} << QStringList{QStringLiteral("4711 myisp")}
        << false;
    QTest::newRow("up without carrier")
        << QStringList{kMyIsp} << QStringList{QStringLiteral("ppp0 0x1091 unknown 0")}
        << QStringList{QStringLiteral("4711 myisp")} << false;
    QTest::newRow("operstate up") << QStringList{kMyIsp}
                                  << QStringList{QStringLiteral("ppp0 0x1091 up 1")}
                                  << QStringList{QStringLiteral("4711 myisp")} << true;
    QTest::newRow("running but not up")
        << QStringList{kMyIsp} << QStringList{QStringLiteral("ppp0 0x1090 unknown 1")}
        << QStringList{QStringLiteral("4711 myisp")} << false;
    // Listed in numeric pid order: 900 comes before 4711, though as text "4711" would sort first;
    // a link named ppp1 counts as well as ppp0.
    QTest::newRow("two, numeric pid order")
        << QStringList{kMyIsp, kOther, kShell}
        << QStringList{QStringLiteral("ppp1 0x1091 unknown 1")}
        << QStringList{QStringLiteral("900 other"), QStringLiteral("4711 myisp")} << true;
    // A folder with no name, or a name but no command line, stands for a process that went away
    // while being read: it is left out without marking the read as failed.
    QTest::newRow("pppds that vanished between listing and reading")
        << QStringList{QStringLiteral("4000"), QStringLiteral("4001 pppd"), kMyIsp} << QStringList{}
        << QStringList{QStringLiteral("4711 myisp")} << false;
    // A pppd whose command line is empty, as for a zombie, is not listed.
    QTest::newRow("zombie pppd") << QStringList{QStringLiteral("4000 pppd ")} << QStringList{}
                                 << QStringList{} << false;
    // An up ppp link makes the line connected even when no pppd is listed.
    QTest::newRow("ppp link of something else")
        << QStringList{kInit} << QStringList{kPppUp} << QStringList{} << true;
    // With no call, linkname or tty among its arguments, the entry name falls back to "pppd " and
    // the pid.
    QTest::newRow("NetworkManager's pppd counts when NetworkManager isn't asked")
        << QStringList{QStringLiteral(
               "512 pppd /usr/sbin/pppd nodetach ipparam "
               "/org/freedesktop/NetworkManager/PPP/3 plugin nm-pppd-plugin.so")}
        << QStringList{kPppUp} << QStringList{QStringLiteral("512 pppd 512")} << true;
}

void TestPppLine::snapshotReadsTree() {
    QFETCH(QStringList, processes);
    QFETCH(QStringList, interfaces);
    FakeLineTree tree;
    for (const QString& p : processes)
        tree.addProcess(p);
    for (const QString& i : interfaces)
        tree.setInterface(i);

    const LineSnapshot s = PppLineSource(tree.root()).snapshot();
    QVERIFY(s.listReadable);
    // Also holds for the rows with half-read processes.
    QVERIFY2(!s.readFailed, "processes that went away meanwhile are no failure to read");
    QTEST(listed(s), "expected");
    QTEST(s.connected, "connected");
}

// The value after the first call or linkname names the entry; failing that a /dev path or bare tty
// name does; failing both, "pppd " and the pid given to entryNameFor, here 321.
void TestPppLine::entryName_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("call") << "call myisp"
                          << "myisp";
    QTest::newRow("linkname") << "/dev/ttyS0 38400 linkname work"
                              << "work";
    QTest::newRow("first of call and linkname") << "linkname first call second"
                                                << "first";
    // A call with nothing after it gives no name, so the tty path is used.
    QTest::newRow("call without a name") << "/dev/ttyS1 call"
                                         << "/dev/ttyS1";
    QTest::newRow("device path") << "/dev/ttyUSB0 460800 crtscts"
                                 << "/dev/ttyUSB0";
    // The speed 115200 is passed over and the bare tty name taken.
    QTest::newRow("bare tty name") << "115200 ttyACM0 defaultroute"
                                   << "ttyACM0";
    QTest::newRow("bluetooth serial") << "rfcomm0 noauth"
                                      << "rfcomm0";
    // /dev/null and /dev/options are the values of logfile and file, so neither is taken as the
    // tty.
    QTest::newRow("file arguments are not the tty") << "logfile /dev/null file /dev/options ttyS2"
                                                    << "ttyS2";
    QTest::newRow("nothing to go by") << "pty ssh-tunnel noauth"
                                      << "pppd 321";
    QTest::newRow("no arguments") << ""
                                  << "pppd 321";
}

void TestPppLine::entryName() {
    QFETCH(QString, arguments);
    // Empty parts are dropped, so the "no arguments" row passes an empty list.
    QTEST(PppLineSource::entryNameFor(arguments.split(u' ', Qt::SkipEmptyParts), 321), "expected");
}

void TestPppLine::networkManagersPppdsLeftOutWhenAsked() {
    FakeLineTree tree;
    tree.addProcess(QStringLiteral(
        "512 pppd /usr/sbin/pppd nodetach ipparam /org/freedesktop/NetworkManager/PPP/3"));
    tree.setInterface(kPppUp);
    // With NotNetworkManagers, a pppd whose ipparam is a NetworkManager path is left out, and its
    // up link no longer makes the line connected while it is the only pppd.
    PppLineSource own(tree.root(), PppLineSource::PppdChoice::NotNetworkManagers);

    LineSnapshot s = own.snapshot();
    QVERIFY(s.listReadable);
    QVERIFY(s.connections.isEmpty());
    QVERIFY2(!s.connected, "NetworkManager's own link must not be counted by the pppd side");

    // Once a pppd of its own is listed, the same up link counts again, and the entry name still
    // comes from call although ipparam comes first.
    tree.addProcess(QStringLiteral("600 pppd pppd ipparam home call myisp"));
    s = own.snapshot();
    QCOMPARE(listed(s), QStringList{QStringLiteral("600 myisp")});
    QVERIFY(s.connected);
}

// Each row names a path under the tree's root that becomes unreadable, whether the list of /proc
// stays readable, and what is still listed.
void TestPppLine::failedReadsMarkTheSnapshot_data() {
    QTest::addColumn<QString>("unreadable");
    QTest::addColumn<bool>("listReadable");
    QTest::addColumn<QStringList>("expected");

    const QStringList myisp{QStringLiteral("4711 myisp")};
    // An unreadable file of another process leaves the pppd listed.
    QTest::newRow("the name of some process") << "proc/1/comm" << true << myisp;
    QTest::newRow("the name of the pppd") << "proc/4711/comm" << true << QStringList{};
    QTest::newRow("the pppd's command line") << "proc/4711/cmdline" << true << QStringList{};
    // An unreadable flags file loses the link's state but not the pppd.
    QTest::newRow("the ppp link's flags") << "sys/class/net/ppp0/flags" << true << myisp;
    QTest::newRow("/proc itself") << "proc" << false << QStringList{};
}

// What can be read is still there; the snapshot says it is not all.
void TestPppLine::failedReadsMarkTheSnapshot() {
    QFETCH(QString, unreadable);
    FakeLineTree tree;
    tree.addProcess(kInit);
    tree.addProcess(kMyIsp);
    tree.setInterface(kPppDown);
    PppLineSource source(tree.root());
    // The first look must succeed, so any failure seen later comes from the path made unreadable.
    QVERIFY(!source.snapshot().readFailed);

    if (unreadable == u"proc")
        tree.removeProcFolder();
    else
        tree.makeUnreadable(unreadable);
    const LineSnapshot s = source.snapshot();
    QVERIFY(s.readFailed);
    QTEST(s.listReadable, "listReadable");
    QTEST(listed(s), "expected");
    // ppp0 is down in every row, so no row may turn out connected.
    QVERIFY(!s.connected);
}

// The pppd's entry in /proc can't be read for a few ticks (and nor can its
// link's): the line's answers stay those of the last tick that could read
// it, until the run is too long to be a passing fault.
void TestPppLine::unreadableTicksKeepTheConnection() {
    FakeLineTree tree;
    tree.addProcess(kMyIsp);
    tree.setInterface(kPppUp);
    PppLineSource source(tree.root());
    DetectConnection detect(source);
    QString seen;
    // Each tick appends C when the one connection is connected and named myisp, and - otherwise.
    auto tick = [&] {
        detect.beginTick();
        seen +=
            detect.isConnected() && detect.hasOneConnection() && detect.connectionName() == u"myisp"
                ? u'C'
                : u'-';
    };

    tick();
    tree.makeUnreadable(QStringLiteral("proc/4711/cmdline"));
    tree.makeUnreadable(QStringLiteral("sys/class/net/ppp0/flags"));
    // These kHeldSnapshots unreadable ticks must all still read C; with the first and last
    // readable ticks the literal below expects six, so the test passes only with a hold of four.
    for (int i = 0; i < DetectConnection::kHeldSnapshots; ++i)
        tick();
    // The command line is restored in /proc's form, arguments separated by NUL bytes.
    tree.makeReadable(QStringLiteral("proc/4711/cmdline"),
                      QByteArrayLiteral("/usr/sbin/pppd\0call\0myisp\0"));
    tree.makeReadable(QStringLiteral("sys/class/net/ppp0/flags"), "0x1091\n");
    tick();
    QCOMPARE(seen, QStringLiteral("CCCCCC"));

    tree.makeUnreadable(QStringLiteral("proc/4711/cmdline"));
    tree.makeUnreadable(QStringLiteral("sys/class/net/ppp0/flags"));
    seen.clear();
    // kHeldSnapshots + 2 unreadable ticks in a row: the held ones read C and the two after the
    // hold - ; with a hold of four, "CCCC--".
    for (int i = 0; i <= DetectConnection::kHeldSnapshots + 1; ++i)
        tick();
    QCOMPARE(seen, QString(DetectConnection::kHeldSnapshots, u'C') + QStringLiteral("--"));
}

// /proc mounted with hidepid keeps other users' processes from view: the
// same on every look, so no failed read (which would hold the last look).
void TestPppLine::processNotOursToLookAtIsNoFailedRead() {
    FakeLineTree tree;
    tree.addProcess(kMyIsp);
    tree.addProcess(QStringLiteral("5000 pppd /usr/sbin/pppd call hidden"));
    // With the folder closed to others and the DAC capabilities dropped below, the pppd of pid
    // 5000 can't be looked at, much as under hidepid.
    tree.setOpenToAll(QStringLiteral("proc/5000"), false);
    LineSnapshot s;
    {
        WithoutCapabilities asAUser{CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
        QVERIFY(asAUser.dropped());
        s = PppLineSource(tree.root()).snapshot();
    }
    tree.setOpenToAll(QStringLiteral("proc/5000"), true);
    QVERIFY(!s.readFailed);
    QCOMPARE(listed(s), QStringList{QStringLiteral("4711 myisp")});
}

// The mode column is cast to DetectionMode: modes 1 and 3 time while dialling, mode 2 only once
// the link is up, and the out-of-range 0 and 7 act as mode 2.
void TestPppLine::queries_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("connectedSeen");
    QTest::addColumn<bool>("isConnected");
    QTest::addColumn<bool>("hasOne");
    QTest::addColumn<bool>("isDialling");
    QTest::addColumn<bool>("shouldTime");
    QTest::addColumn<QString>("name");

    // none is an empty QString, the name expected when nothing, or no list, can be read.
    const QString none, myisp = QStringLiteral("myisp"), other = QStringLiteral("other");
    //                                          state          mode seen   conn   one    dial   time
    QTest::newRow("nothing listed")
        << "none" << 1 << false << false << false << false << false << none;
    QTest::newRow("dialling, mode 1")
        << "dialling" << 1 << false << false << true << true << true << myisp;
    QTest::newRow("dialling, mode 2")
        << "dialling" << 2 << false << false << true << true << false << myisp;
    QTest::newRow("dialling, mode 3")
        << "dialling" << 3 << false << false << true << true << true << myisp;
    QTest::newRow("dialling, mode 0 as 2")
        << "dialling" << 0 << false << false << true << true << false << myisp;
    QTest::newRow("dialling, mode 7 as 2")
        << "dialling" << 7 << false << false << true << true << false << myisp;
    // Once a full connection has been seen, a listed pppd without its link is no longer dialling,
    // and mode 1 stops timing.
    QTest::newRow("still listed after a full connection, mode 1")
        << "dialling" << 1 << true << false << true << false << false << myisp;
    QTest::newRow("established, mode 1")
        << "established" << 1 << true << true << true << false << true << myisp;
    QTest::newRow("established, mode 2")
        << "established" << 2 << false << true << true << false << true << myisp;
    // With two pppds there is no single connection and nothing is timed, yet the name is that of
    // the lower pid, 900 (other).
    QTest::newRow("two dialling, mode 3")
        << "two dialling" << 3 << false << false << false << false << false << other;
    QTest::newRow("two dialling, mode 1")
        << "two dialling" << 1 << false << false << false << false << false << other;
    // An up link times in mode 2 even with two pppds listed.
    QTest::newRow("two, one up, mode 2")
        << "two, one up" << 2 << false << true << false << false << true << other;
    // With no readable list, timing in modes 1 and 3 rests on the up link alone.
    QTest::newRow("list unreadable, link up, mode 1")
        << "unreadable" << 1 << false << true << false << false << true << none;
    QTest::newRow("list unreadable, link up, mode 3")
        << "unreadable" << 3 << false << true << false << false << true << none;
}

void TestPppLine::queries() {
    QFETCH(QString, state);
    QFETCH(int, mode);
    QFETCH(bool, connectedSeen);
    FakeLineTree tree;
    buildTree(tree, state);
    PppLineSource source(tree.root());
    DetectConnection detect(source);
    detect.connectedSeen = connectedSeen;
    // A single look; every query below answers from it.
    detect.beginTick();

    QTEST(detect.isConnected(), "isConnected");
    QTEST(detect.hasOneConnection(), "hasOne");
    QTEST(detect.isDialling(), "isDialling");
    QTEST(detect.shouldTime(DetectionMode(mode)), "shouldTime");
    QTEST(detect.connectionName(), "name");
}

void TestPppLine::dialTickByTick_data() {
    QTest::addColumn<int>("mode");
    // One letter per tick, T when timed and F when not.
    QTest::addColumn<QString>(
        "timed"); // per tick: dialling, up, link dropped, pppd gone, dialling again

    // The drop is not timed because connectedSeen stays set while one pppd is listed; it is
    // cleared on the tick the pppd is gone, so the fifth tick is a fresh dial and timed again.
    QTest::newRow("mode 1: from dialling, no re-dial after the drop") << 1 << "TTFFT";
    QTest::newRow("mode 2: only while up") << 2 << "FTFFF";
    QTest::newRow("mode 3: while listed, until the link has been up and dropped") << 3 << "TTFFT";
}

// Each tick follows the metering tick's order: take a fresh look, note a full
// connection, decide on timing, forget it once the list isn't exactly one.
void TestPppLine::dialTickByTick() {
    QFETCH(int, mode);
    FakeLineTree tree;
    tree.addProcess(kInit);
    PppLineSource source(tree.root());
    DetectConnection detect(source);
    QString timed;
    auto tick = [&] {
        detect.beginTick();
        // Set before shouldTime, so in mode 2 the tick on which the link comes up is already
        // timed.
        if (detect.isConnected())
            detect.connectedSeen = true;
        timed += detect.shouldTime(DetectionMode(mode)) ? u'T' : u'F';
        if (!detect.hasOneConnection())
            detect.connectedSeen = false;
    };

    tree.addProcess(kMyIsp);
    tick();
    tree.setInterface(kPppUp);
    tick();
    tree.setInterface(kPppDown);
    tick();
    tree.removeProcess(QStringLiteral("4711"));
    tick();
    tree.addProcess(kMyIsp);
    tick();
    QTEST(timed, "timed");
}

void TestPppLine::oneTickReadsTheLineOnce() {
    FakeLineTree tree;
    tree.addProcess(kMyIsp);
    PppLineSource source(tree.root());
    DetectConnection detect(source);

    detect.beginTick();
    QVERIFY(detect.hasOneConnection());
    // Removed after the look, so the answers below still see the pppd until the next beginTick.
    tree.removeProcess(QStringLiteral("4711"));
    QVERIFY2(detect.isDialling(),
             "answers within one tick come from the tick's one look at the line");
    QCOMPARE(detect.connectionName(), QStringLiteral("myisp"));

    detect.beginTick();
    QVERIFY(!detect.hasOneConnection());
    // The next look finds no pppd and the name becomes empty.
    QCOMPARE(detect.connectionName(), QString());
}

void TestPppLine::processesChangingBetweenLooks_data() {
    // Each row gives the process at pid 700 before the change, the change made to it and what must
    // be listed after.
    QTest::addColumn<QString>("before"); // a process, started long ago
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listedAfter");
    const QString pon = QStringLiteral("700 pon /bin/sh /usr/bin/pon myisp");
    const QString pppd = QStringLiteral("700 pppd /usr/sbin/pppd call myisp");
    const QStringList myIsp{QStringLiteral("700 myisp")};
    // The new process gets a later start time, which tells it apart from the pon that held the pid
    // before.
    QTest::newRow("pid reused by a pppd") << pon << "new pppd" << myIsp;
    QTest::newRow("pid of a pppd reused by another program") << pppd << "new pon" << QStringList();
    // The start time stays the same here; the process is young, so its name and command line are
    // read again anyway.
    QTest::newRow("young program execs pppd") << pon << "young exec" << myIsp;
    QTest::newRow("pppd ended, not yet reaped") << pppd << "zombie" << QStringList();
    QTest::newRow("pppd ended, pid gone") << pppd << "gone" << QStringList();
}

// What is remembered of a process between looks never hides what became of
// its pid: a new process (also one that took a pid between two looks), a
// program that has just started and execs pppd, a pppd that ended.
void TestPppLine::processesChangingBetweenLooks() {
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QStringList, listedAfter);
    FakeLineTree tree;
    const QString pid = QStringLiteral("700");
    const QString pppd = QStringLiteral("700 pppd /usr/sbin/pppd call myisp");
    const QString pon = QStringLiteral("700 pon /bin/sh /usr/bin/pon myisp");
    // A start of tick 1 makes the process long settled by the time of the later looks.
    const qint64 longAgo = 1;
    const bool young = change == QLatin1StringView("young exec");
    tree.addProcess(before);
    tree.setStartTicks(pid, young ? FakeLineTree::nowTicks() : longAgo);
    PppLineSource source(tree.root());
    // Three looks first, so the source has something remembered of pid 700 before the change.
    for (int look = 0; look < 3; ++look)
        source.snapshot();

    if (change == QLatin1StringView("new pppd"))
        tree.replaceProcess(pppd, longAgo + 100);
    else if (change == QLatin1StringView("new pon"))
        tree.replaceProcess(pon, longAgo + 100);
    else if (young)
        tree.addProcess(pppd); // the same folder, its name and command line changed
    else if (change == QLatin1StringView("zombie"))
        tree.addProcess(QStringLiteral("700 pppd "));
    else
        tree.removeProcess(pid);

    const LineSnapshot s = source.snapshot();
    QCOMPARE(listed(s), listedAfter);
    QVERIFY(!s.readFailed);
}

// A program that has run a while is not looked at again on every tick: its
// name is read again only on every 60th look, which also finds a pppd it
// has exec'd late in its life.
void TestPppLine::settledProgramsAreNotReadAgain() {
    FakeLineTree tree;
    tree.addProcess(kShell);
    tree.setStartTicks(QStringLiteral("880"), 1);
    PppLineSource source(tree.root());
    // The first look reads the shell's name while it is still readable.
    QVERIFY(!source.snapshot().readFailed);

    tree.makeUnreadable(QStringLiteral("proc/880/comm"));
    QVERIFY2(!source.snapshot().readFailed, "the name of a settled program is not read again");

    tree.makeReadable(QStringLiteral("proc/880/comm"), "pppd\n");
    tree.addProcess(QStringLiteral("880 pppd /usr/sbin/pppd call late"));
    // Two looks are already taken; the loop leaves looks at the number of looks taken before the
    // one that lists the late pppd, and at 61 if none of them does.
    int looks = 2;
    while (source.snapshot().connections.isEmpty() && looks <= 60)
        ++looks;
    QVERIFY2(looks <= 60, "a late exec is found within 60 looks");
}

// On the machine's own root the interfaces are read again only after a
// link event: a ppp link that comes up, goes down, or comes and goes
// between two looks is seen at the next look. The test makes its own
// network namespace and a TUN link named ppp0 in it.
void TestPppLine::linkEventsBetweenLooks() {
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/dev/net/tun")))
        QSKIP("needs root and /dev/net/tun: makes a network namespace with a TUN link");
    // The rest of the test runs in a new, empty network namespace, so links of the machine can't
    // disturb the looks and the TUN links are removed with it.
    QVERIFY2(::unshare(CLONE_NEWNET) == 0, std::strerror(errno));
    PppLineSource source;
    QVERIFY(!source.snapshot().connected);

    TunLink link(QStringLiteral("ppp0"));
    QVERIFY2(link.isOpen(), "no TUN link");
    // A TUN link starts down, so made but not up is not connected.
    QVERIFY2(!source.snapshot().connected, "made, not yet up");
    QVERIFY(link.setUp(true));
    QVERIFY(source.snapshot().connected);
    // A second look with no link event in between must give the same answer.
    QVERIFY(source.snapshot().connected);
    QVERIFY(link.setUp(false));
    QVERIFY(!source.snapshot().connected);
    QVERIFY(link.setUp(true));
    QVERIFY(source.snapshot().connected);
    link.close();
    QVERIFY2(!source.snapshot().connected, "the link has gone");

    // The link comes up and is removed before any look; the events it leaves make the next look
    // read the interfaces again, and it finds no up ppp link.
    TunLink brief(QStringLiteral("ppp1"));
    QVERIFY(brief.setUp(true));
    brief.close();
    QVERIFY2(!source.snapshot().connected, "came and went between two looks");
}

// Runs the private slots in their declared order under a QCoreApplication.
QTEST_GUILESS_MAIN(TestPppLine)
#include "tst_pppline.moc"
