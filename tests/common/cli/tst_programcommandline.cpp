#include "ProgramCommandLine.h"

#include <QTest>

// The rules every program's command line follows.
class TestProgramCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheLine_data();
    void readsTheLine();
};

using Request = ProgramCommandLine::Request;

void TestProgramCommandLine::readsTheLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("numbersAreWords");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("type"); // the value of --type, or the error of a bad line

    QTest::newRow("words and an option") << QStringList{"set", "--type", "dword", "A", "1"} << false
                                         << Request::Run << QStringList{"set", "A", "1"} << "dword";
    QTest::newRow("option after --") << QStringList{"a", "--", "--type", "-h"} << false
                                     << Request::Run << QStringList{"a", "--type", "-h"} << "";
    QTest::newRow("a dash is a word")
        << QStringList{"-"} << false << Request::Run << QStringList{"-"} << "";
    QTest::newRow("help wins over an error")
        << QStringList{"--colour", "-h"} << false << Request::Help << QStringList{} << "";
    QTest::newRow("version") << QStringList{"x", "--version"} << false << Request::Version
                             << QStringList{"x"} << "";
    QTest::newRow("short version")
        << QStringList{"-v"} << false << Request::Version << QStringList{} << "";
    QTest::newRow("compact form is one option")
        << QStringList{"-hv"} << false << Request::BadArguments << QStringList{}
        << "unknown option -hv";
    QTest::newRow("unknown option keeps its dashes")
        << QStringList{"a", "--colour=red", "--", "--x"} << false << Request::BadArguments
        << QStringList{} << "unknown option --colour=red";
    QTest::newRow("a number is an option by default")
        << QStringList{"-5"} << false << Request::BadArguments << QStringList{}
        << "unknown option -5";
    QTest::newRow("numbers keep their places")
        << QStringList{"set", "-5", "--type", "dword", "x", "-0x1", "--type=sz", "y"} << true
        << Request::Run << QStringList{"set", "-5", "x", "-0x1", "y"} << "sz";
    QTest::newRow("numbers and --") << QStringList{"-1", "--", "-h", "-2"} << true << Request::Run
                                    << QStringList{"-1", "-h", "-2"} << "";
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
    ProgramCommandLine line(QStringLiteral("prog"));
    const QCommandLineOption typeOption(QStringLiteral("type"), QString(), QStringLiteral("TYPE"));
    line.addOption(typeOption);
    line.setNumbersAreWords(numbersAreWords);
    QCOMPARE(line.parse(arguments), request);
    if (request == Request::BadArguments) {
        QCOMPARE(line.error(), type);
        return;
    }
    QCOMPARE(line.words(), words);
    QCOMPARE(line.parser().value(typeOption), type);
}

QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
