// SPDX-License-Identifier: GPL-3.0-or-later
// The ppp source on the machine's real /proc with a real process named pppd:
// seen while dialling, seen connected once its link is up inside a network
// namespace of its own, and ended by the hang-up together with its link; and
// the hang-ups that can't be done (a pppd of another user, one that has
// ended), which say why; and, in a pid namespace where nothing else makes
// processes, looks that skip the listing of /proc still see every pppd come,
// end and appear by a late exec.
#include "DetectConnection.h"
#include "FakeLineTree.h"
#include "NetworkNamespace.h"
#include "PppLineSource.h"
#include "WithoutCapabilities.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

namespace {

const QString kFakePppd = QStringLiteral(FAKE_PPPD);

QProcess* startFakePppd(QObject* parent, const QString& program, const QStringList& arguments,
                        int dialMs) {
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QString::number(dialMs));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    return process;
}

bool listsOnly(PppLineSource& source, const QProcess& process) {
    const LineSnapshot s = source.snapshot();
    return s.connections.size() == 1 &&
           s.connections.first().handle == QString::number(process.processId());
}

// Moves the calling thread into a network namespace and back again, so that
// getifaddrs() reports that namespace's interfaces.
class InsideNamespace {
public:
    explicit InsideNamespace(const QString& name)
        : m_home(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        const int target =
            ::open(QFile::encodeName(QStringLiteral("/var/run/netns/") + name).constData(),
                   O_RDONLY | O_CLOEXEC);
        m_entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            ::close(target);
    }
    ~InsideNamespace() {
        if (m_entered)
            ::setns(m_home, CLONE_NEWNET);
        if (m_home >= 0)
            ::close(m_home);
    }
    bool entered() const { return m_entered; }

private:
    int m_home;
    bool m_entered = false;
};

QString listedHandle(const QString& entryName) {
    for (const LineConnection& c : PppLineSource().snapshot().connections)
        if (c.entryName == entryName)
            return c.handle;
    return QString();
}

} // namespace

class TestPppdProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hangUpSignalsOnlyAPppd();
    void anotherUsersPppdIsNotHungUpAndSaysWhy();
    void pppdThatHasEndedSaysSo();
    void hungUpWhileDialling();
    void dialConnectAndHangUpInNamespace();
    void quietLooksSeeEveryChange();
};

void TestPppdProcess::initTestCase() {
    QVERIFY2(QFile::exists(kFakePppd), qPrintable(kFakePppd));
    if (!PppLineSource().snapshot().connections.isEmpty())
        QSKIP("a pppd is already running on this machine; these tests need the line to themselves");
}

void TestPppdProcess::hangUpSignalsOnlyAPppd() {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(sleeper.waitForStarted());
    const LineConnection handle{QString::number(sleeper.processId()), QStringLiteral("myisp")};

    const std::optional<HangUpFailure> notAPppd = PppLineSource().hangUp(handle);
    QVERIFY(notAPppd);
    QCOMPARE(notAPppd->reason,
             QStringLiteral("its pppd (process %1) has already ended").arg(handle.handle));
    FakeLineTree tree; // a made-up tree that claims the pid is a pppd
    tree.addProcess(handle.handle + QStringLiteral(" pppd pppd call myisp"));
    QVERIFY(PppLineSource(tree.root()).hangUp(handle));

    QVERIFY2(!sleeper.waitForFinished(300), "a process that isn't a pppd was signalled");
    sleeper.kill();
    sleeper.waitForFinished();
}

// A pppd of another user (root's, started by ifup or a service, is the
// common case; here nobody's, in a pid namespace of its own): SIGTERM gets
// EPERM, and the hang-up says so, with what to do instead.
void TestPppdProcess::anotherUsersPppdIsNotHungUpAndSaysWhy() {
    if (::geteuid() != 0)
        QSKIP("needs root: starts a pppd as user nobody in a pid namespace");
    for (const char* tool : {"unshare", "setpriv"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("`%1` (util-linux) is not installed").arg(QLatin1StringView(tool))));
    QProcess* wrapper =
        startFakePppd(this, QStringLiteral("unshare"),
                      {QStringLiteral("--pid"), QStringLiteral("--fork"),
                       QStringLiteral("--kill-child"), QStringLiteral("--mount-proc"),
                       QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                       QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                       kFakePppd, QStringLiteral("call"), QStringLiteral("nobodysisp")},
                      60000);
    QVERIFY(wrapper->waitForStarted());
    QTRY_VERIFY(!listedHandle(QStringLiteral("nobodysisp")).isEmpty());
    const QString pid = listedHandle(QStringLiteral("nobodysisp"));

    QString why;
    {
        WithoutCapabilities asAUser{CAP_KILL};
        QVERIFY(asAUser.dropped());
        PppLineSource source;
        why = hangUp(source);
    }
    QTest::qWait(300);
    const bool stillThere = listedHandle(QStringLiteral("nobodysisp")) == pid;
    // The pppd first: a change of user drops unshare's --kill-child.
    ::kill(pid_t(pid.toInt()), SIGKILL);
    QVERIFY(wrapper->waitForFinished());
    QVERIFY2(stillThere, "the pppd was stopped after all");
    QVERIFY2(why.contains(
                 QStringLiteral(
                     "Linktally could not hang up \"nobodysisp\": its pppd (process %1) belongs "
                     "to nobody, and Linktally may stop only a pppd of your own. Hang it up "
                     "as that user or as root, for example with \"sudo poff nobodysisp\", or "
                     "in your network settings.")
                     .arg(pid)),
             qPrintable(why));
}

// The pppd ends between the look at the line and the hang-up.
void TestPppdProcess::pppdThatHasEndedSaysSo() {
    QProcess* pppd =
        startFakePppd(this, kFakePppd, {QStringLiteral("call"), QStringLiteral("myisp")}, 60000);
    QVERIFY(pppd->waitForStarted());
    const LineConnection connection{QString::number(pppd->processId()), QStringLiteral("myisp")};
    PppLineSource source;
    QTRY_VERIFY(listsOnly(source, *pppd));
    pppd->kill();
    QVERIFY(pppd->waitForFinished());

    const std::optional<HangUpFailure> failure = source.hangUp(connection);
    QVERIFY(failure);
    QCOMPARE(failure->reason,
             QStringLiteral("its pppd (process %1) has already ended").arg(connection.handle));
    QVERIFY(failure->remedy.contains(QStringLiteral("poff")));
}

void TestPppdProcess::hungUpWhileDialling() {
    QProcess* pppd =
        startFakePppd(this, kFakePppd, {QStringLiteral("call"), QStringLiteral("myisp")}, 60000);
    QVERIFY(pppd->waitForStarted());
    PppLineSource source;
    DetectConnection detect(source);
    QTRY_VERIFY(listsOnly(source, *pppd));

    detect.beginTick();
    QVERIFY(detect.isDialling());
    QVERIFY(detect.shouldTime(DetectionMode::FromDialling));
    QVERIFY(!detect.shouldTime(DetectionMode::OnceConnected));
    QCOMPARE(detect.connectionName(), QStringLiteral("myisp"));

    QCOMPARE(hangUp(source), QString());
    QVERIFY(pppd->waitForFinished(5000));
    detect.beginTick();
    QVERIFY(!detect.hasOneConnection());
}

void TestPppdProcess::dialConnectAndHangUpInNamespace() {
    if (const QString why = NetworkNamespace::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    NetworkNamespace netns(QStringLiteral("line"));
    if (!netns.created())
        QSKIP(qPrintable(netns.error()));

    QProcess* pppd = startFakePppd(this, QStringLiteral("ip"),
                                   {QStringLiteral("netns"), QStringLiteral("exec"), netns.name(),
                                    kFakePppd, QStringLiteral("call"), QStringLiteral("myisp")},
                                   700);
    QVERIFY(pppd->waitForStarted());
    InsideNamespace inside(netns.name());
    QVERIFY(inside.entered());
    PppLineSource source;
    DetectConnection detect(source);

    QTRY_VERIFY(listsOnly(source, *pppd));
    detect.beginTick();
    QVERIFY(detect.isDialling());
    QVERIFY(!detect.isConnected());
    QCOMPARE(detect.connectionName(), QStringLiteral("myisp"));

    QTRY_VERIFY_WITH_TIMEOUT((detect.beginTick(), detect.isConnected()), 5000);
    detect.connectedSeen = true;
    QVERIFY(detect.hasOneConnection());
    QVERIFY(!detect.isDialling());
    QVERIFY(detect.shouldTime(DetectionMode::OnceConnected));
    QCOMPARE(detect.connectionName(), QStringLiteral("myisp"));

    QCOMPARE(hangUp(source), QString());
    QVERIFY(pppd->waitForFinished(5000));
    QTRY_COMPARE(::if_nametoindex("ppp0"), 0u);
    detect.beginTick();
    QVERIFY(!detect.isConnected());
    QVERIFY(!detect.hasOneConnection());
}

// Runs again inside a pid namespace of its own with its own /proc, where no
// process is made but the test's: after the settle time most looks skip the
// listing of /proc, and each must still see what changed at once, and take
// no thread for a process.
void TestPppdProcess::quietLooksSeeEveryChange() {
    if (!qEnvironmentVariableIsSet("LT_QUIET_PID_NAMESPACE")) {
        if (::geteuid() != 0)
            QSKIP("needs root: runs in a pid namespace of its own (unshare --pid)");
        for (const char* tool : {"unshare", "bash"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(
                    QStringLiteral("`%1` is not installed").arg(QLatin1StringView(tool))));
        QProcess inside;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LT_QUIET_PID_NAMESPACE"), QStringLiteral("1"));
        inside.setProcessEnvironment(environment);
        inside.setProcessChannelMode(QProcess::ForwardedChannels);
        inside.start(QStringLiteral("unshare"),
                     {QStringLiteral("--pid"), QStringLiteral("--fork"),
                      QStringLiteral("--kill-child"), QStringLiteral("--mount-proc"),
                      QCoreApplication::applicationFilePath(),
                      QStringLiteral("quietLooksSeeEveryChange")});
        QVERIFY(inside.waitForFinished(60000));
        QCOMPARE(inside.exitCode(), 0);
        return;
    }
    PppLineSource source;
    const auto listedNames = [&source] {
        QStringList names;
        for (const LineConnection& c : source.snapshot().connections)
            names.append(c.entryName);
        return names;
    };
    QProcess* first =
        startFakePppd(this, kFakePppd, {QStringLiteral("call"), QStringLiteral("first")}, 60000);
    QVERIFY(first->waitForStarted());
    QCOMPARE(listedNames(), QStringList{QStringLiteral("first")});

    QTest::qWait(5500); // every process here is settled now
    for (int look = 0; look < 5; ++look)
        QCOMPARE(listedNames(), QStringList{QStringLiteral("first")});
    first->kill();
    QVERIFY(first->waitForFinished());
    QCOMPARE(listedNames(), QStringList());
    QCOMPARE(listedNames(), QStringList());

    QProcess* second =
        startFakePppd(this, kFakePppd, {QStringLiteral("call"), QStringLiteral("second")}, 60000);
    QVERIFY(second->waitForStarted());
    QCOMPARE(listedNames(), QStringList{QStringLiteral("second")});

    // A thread named pppd is no pppd, though its pid can be looked at.
    QProcess threadNamer;
    threadNamer.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import ctypes, threading, time\n"
                                      "def named():\n"
                                      "    ctypes.CDLL(None).prctl(15, b'pppd', 0, 0, 0)\n"
                                      "    print('named', flush=True)\n"
                                      "    time.sleep(60)\n"
                                      "threading.Thread(target=named, daemon=True).start()\n"
                                      "time.sleep(60)\n")});
    QVERIFY(threadNamer.waitForStarted());
    QVERIFY2(threadNamer.waitForReadyRead(10000), threadNamer.readAllStandardError().constData());
    QVERIFY(threadNamer.readAllStandardOutput().contains("named"));
    QCOMPARE(listedNames(), QStringList{QStringLiteral("second")});
    threadNamer.kill();
    threadNamer.waitForFinished();

    // A young process that becomes pppd by an exec, which makes no process.
    QProcess* late = startFakePppd(
        this, QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("read -t 1; exec \"$0\" call late"), kFakePppd},
        60000);
    QVERIFY(late->waitForStarted());
    QCOMPARE(listedNames(), QStringList{QStringLiteral("second")});
    QStringList names;
    for (int look = 0; look < 30 && names.size() < 2; ++look) {
        QTest::qWait(100);
        names = listedNames();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("second"), QStringLiteral("late")}));
    for (QProcess* pppd : {second, late}) {
        pppd->kill();
        pppd->waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TestPppdProcess)
#include "tst_pppdprocess.moc"
