// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramCommandLine.h"
#include "WindowSystem.h"

#include <QTest>

// The rules every program's command line follows.
class TestProgramCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheLine_data();
    void readsTheLine();
    void toolkitOptionsAreLeftToTheToolkit_data();
    void toolkitOptionsAreLeftToTheToolkit();
    void displayIsFoundBeforeTheToolkitStarts_data();
    void displayIsFoundBeforeTheToolkitStarts();
};

using Request = ProgramCommandLine::Request;

// Each row gives a line, whether negative numbers count as words, the request expected and the
// words left; the line's one option, --type, takes a value.
void TestProgramCommandLine::readsTheLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("numbersAreWords");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("type"); // the value of --type, or the error of a bad line

    // The option and its value are taken out; the rest keep their order as words.
    QTest::newRow("words and an option") << QStringList{"set", "--type", "dword", "A", "1"} << false
                                         << Request::Run << QStringList{"set", "A", "1"} << "dword";
    // After "--" everything is a word, -h and --type alike, so --type is never set.
    QTest::newRow("option after --") << QStringList{"a", "--", "--type", "-h"} << false
                                     << Request::Run << QStringList{"a", "--type", "-h"} << "";
    QTest::newRow("a dash is a word")
        << QStringList{"-"} << false << Request::Run << QStringList{"-"} << "";
    // -h wins even after an unknown option, and no words are reported.
    QTest::newRow("help wins over an error")
        << QStringList{"--colour", "-h"} << false << Request::Help << QStringList{} << "";
    // The words seen before --version are still kept.
    QTest::newRow("version") << QStringList{"x", "--version"} << false << Request::Version
                             << QStringList{"x"} << "";
    QTest::newRow("short version")
        << QStringList{"-v"} << false << Request::Version << QStringList{} << "";
    // Single-dash options are not bundled: "-hv" is one unknown option, not -h and -v.
    QTest::newRow("compact form is one option")
        << QStringList{"-hv"} << false << Request::BadArguments << QStringList{}
        << "unknown option -hv";
    // The error quotes the first unknown option as given, dashes and value included; what follows
    // it is not reported.
    QTest::newRow("unknown option keeps its dashes")
        << QStringList{"a", "--colour=red", "--", "--x"} << false << Request::BadArguments
        << QStringList{} << "unknown option --colour=red";
    // With numbersAreWords off, "-5" is read as an option.
    QTest::newRow("a number is an option by default")
        << QStringList{"-5"} << false << Request::BadArguments << QStringList{}
        << "unknown option -5";
    // With numbersAreWords on, "-5" and "-0x1" stay words at their places between the options;
    // --type given twice reports its last value, "sz".
    QTest::newRow("numbers keep their places")
        << QStringList{"set", "-5", "--type", "dword", "x", "-0x1", "--type=sz", "y"} << true
        << Request::Run << QStringList{"set", "-5", "x", "-0x1", "y"} << "sz";
    // A number before "--" is a word too, and after it "-h" is a plain word, not a help request.
    QTest::newRow("numbers and --") << QStringList{"-1", "--", "-h", "-2"} << true << Request::Run
                                    << QStringList{"-1", "-h", "-2"} << "";
    // The number is accepted, but --type at the end has no value.
    QTest::newRow("value missing at the end")
        << QStringList{"-1", "--type"} << true << Request::BadArguments << QStringList{}
        << "Missing value after '--type'.";
}

void TestProgramCommandLine::readsTheLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, numbersAreWords);
    QFETCH(Request, request);
    QFETCH(QStringList, words);
    QFETCH(QString, type);
    // A fresh line for each row, with --type as its only option of its own.
    ProgramCommandLine line(QStringLiteral("prog"));
    const QCommandLineOption typeOption(QStringLiteral("type"), QString(), QStringLiteral("TYPE"));
    line.addOption(typeOption);
    line.setNumbersAreWords(numbersAreWords);
    QCOMPARE(line.parse(arguments), request);
    // A bad line is checked only by its error text, held in the type column.
    if (request == Request::BadArguments) {
        QCOMPARE(line.error(), type);
        return;
    }
    QCOMPARE(line.words(), words);
    // An absent --type reads as an empty value.
    QCOMPARE(line.parser().value(typeOption), type);
}

// What a session manager or a user passes for QApplication is accepted
// (and not taken for a word), and the help stays silent about it.
void TestProgramCommandLine::toolkitOptionsAreLeftToTheToolkit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QStringList>("words");
    // -session takes the next argument as its value, so only "Home" is a word.
    QTest::newRow("-session and its id") << QStringList{"-session", "10d2c3e4f5_1234", "Home"}
                                         << Request::Run << QStringList{"Home"};
    // Toolkit options are accepted with one dash or two, and with "=" before a value.
    QTest::newRow("several, either form")
        << QStringList{"-platform", "offscreen", "--style=Fusion", "-reverse", "-sync"}
        << Request::Run << QStringList{};
    // -display takes a value and has none here.
    QTest::newRow("value missing")
        << QStringList{"-display"} << Request::BadArguments << QStringList{};
    QTest::newRow("-help-all is help")
        << QStringList{"-help-all"} << Request::Help << QStringList{};
    QTest::newRow("after -- they are words")
        << QStringList{"--", "-session"} << Request::Run << QStringList{"-session"};
    // Only exact toolkit names are taken: "-sessions" stays unknown.
    QTest::newRow("others stay unknown")
        << QStringList{"-sessions", "x"} << Request::BadArguments << QStringList{};
}

void TestProgramCommandLine::toolkitOptionsAreLeftToTheToolkit() {
    QFETCH(QStringList, arguments);
    QFETCH(Request, request);
    QFETCH(QStringList, words);
    ProgramCommandLine line(QStringLiteral("prog"));
    // Called before parse, on a line with no options of its own.
    line.acceptToolkitOptions();
    QCOMPARE(line.parse(arguments), request);
    if (request == Request::Run)
        QCOMPARE(line.words(), words);
    // Checked for every row, whatever the request.
    QVERIFY(!line.optionsHelp().contains(QStringLiteral("session")));
}

void TestProgramCommandLine::displayIsFoundBeforeTheToolkitStarts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("hasDisplay");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    // A DISPLAY set to nothing counts as unset.
    QTest::newRow("empty DISPLAY") << QStringList{} << QStringList{"DISPLAY="} << false;
    QTest::newRow("X11") << QStringList{} << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    // Naming the offscreen or minimal platform is enough; what follows the colon does not change
    // that.
    QTest::newRow("offscreen") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("minimal with options")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=minimal:enable_fonts"} << true;
    // In a list separated by ';', one entry that needs no display is enough.
    QTest::newRow("a list with a display-less one")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;offscreen"} << true;
    // xcb needs a display, and none is set here.
    QTest::newRow("xcb needs a display")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb"} << false;
    // The platform given on the line decides before the environment's.
    QTest::newRow("-platform wins over the environment")
        << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    QTest::newRow("--platform=") << QStringList{"--platform=offscreen"} << QStringList{} << true;
    // A display named on the line counts.
    QTest::newRow("-display") << QStringList{"-display", ":1"} << QStringList{} << true;
    // After "--" the platform option is a word, and nothing else names a display.
    QTest::newRow("after -- it is a word")
        << QStringList{"--", "-platform", "offscreen"} << QStringList{} << false;
}

void TestProgramCommandLine::displayIsFoundBeforeTheToolkitStarts() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, hasDisplay);
    // Starts empty, so only the row's variables are seen, not the environment the test runs in.
    QProcessEnvironment variables;
    for (const QString& variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(WindowSystem::hasDisplay(arguments, variables), hasDisplay);
}

// Makes a non-GUI application object, so the test needs no display of its own.
QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
