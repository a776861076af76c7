// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTest>

// The tallyscope program's command line, run as a user would run it.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
};

void TestCommandLine::answersWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // expected in stdout, or in stderr on failure
    // Rows with exit code 0 are checked against stdout, the others against stderr.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: tallyscope [options]";
    // -h is expected to print help that lists the --version option.
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--version";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "tallyscope 4.5";
    // Usage mistakes end with 2; failures at run time, such as a missing log, end with 1.
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << "unknown option --colour";
    QTest::newRow("a second word")
        << QStringList{"log.dat", "old.dat"} << 2 << "unexpected argument 'old.dat'";
    QTest::newRow("a word beside --export")
        << QStringList{"--export", "-", "log.dat"} << 2 << "unexpected argument 'log.dat'";
    QTest::newRow("a log that isn't there")
        << QStringList{"/nonexistent/old.dat"} << 1 << "/nonexistent/old.dat: no such file";
    // Checked before the toolkit starts: one line, no abort.
    QTest::newRow("no display")
        << QStringList{} << 1
        << "tallyscope: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "tallyscope --export works without one\n";
    // Options such as -session and -style must not be rejected as unknown (exit 2) but must reach
    // the display check.
    QTest::newRow("no display, toolkit options")
        << QStringList{"-session", "1a2b_3", "-style", "Fusion"} << 1 << "tallyscope: no display";
}

void TestCommandLine::answersWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all: a window would fail to open.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") + "/tallyscope/app/tallyscope",
                  arguments);
    // A program that waits for a display instead of answering fails here after 20 seconds.
    QVERIFY2(program.waitForFinished(20000), "tallyscope did not answer");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString text = QString::fromLocal8Bit(exitCode == 0 ? program.readAllStandardOutput()
                                                              : program.readAllStandardError());
    QVERIFY2(text.contains(output), qPrintable(text));
    // A failure is a single line on stderr, so nothing is printed after the message.
    if (exitCode == 1)
        QCOMPARE(text.count(u'\n'), 1);
}

// The test itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
