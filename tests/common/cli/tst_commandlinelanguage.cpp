// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnvironmentHelp.h"
#include "ProgramCommandLine.h"
#include "Translations.h"
#include "WindowSystem.h"

#include <QTest>

// The command line speaks the system's language before the program has an
// application object (which is when the programs read it): the help, a bad
// line, and what QCommandLineParser itself says. English stays as it was.
class TestCommandLineLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function: loading no catalogs and no language returns the texts to
    // English, as the end of noDisplay also relies on, so one row's German never carries into the
    // next.
    void cleanup() { Translations::loadLanguage({}, {}); }
    void badLine_data();
    void badLine();
    void help_data();
    void help();
    void noDisplay();
};

namespace {

// The only catalog loaded, so every translated text checked here must come from it.
const QStringList kCatalogs = {QStringLiteral("common")};

// A program with an option that takes a value, a flag and a word.
struct SampleLine {
    // Named "prog", the name each expected text begins with.
    ProgramCommandLine line{QStringLiteral("prog")};
    SampleLine() {
        line.addOption(QCommandLineOption(QStringLiteral("file"), QStringLiteral("The file."),
                                          QStringLiteral("FILE")));
        line.addOption(QCommandLineOption(QStringLiteral("quiet"), QStringLiteral("Say less.")));
        line.parser().addPositionalArgument(QStringLiteral("WORD"), QStringLiteral("A word."));
    }
};

QString badLineText(const QString& language, const QStringList& arguments) {
    // The language is loaded before the sample line is made and parsed, so everything the line
    // says comes in that language.
    Translations::loadLanguage(kCatalogs, language);
    SampleLine sample;
    // Any other result gives an empty string, which then fails the comparison against the expected
    // text.
    if (sample.line.parse(arguments) != ProgramCommandLine::Request::BadArguments)
        return {};
    return ProgramCommandLine::badArgumentsText(QStringLiteral("prog"), sample.line.error());
}

} // namespace

void TestCommandLineLanguage::badLine_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");

    // The expected text is two lines, "prog: " with the error and then the pointer to --help; e.g.
    // "unknown option --bogus" gives "prog: unknown option --bogus\nTry 'prog --help'.\n".
    const auto english = [](const char* error) {
        return QStringLiteral("prog: %1\nTry 'prog --help'.\n").arg(QString::fromUtf8(error));
    };
    const auto german = [](const char* error) {
        return QStringLiteral("prog: %1\nWeitere Informationen mit 'prog --help'.\n")
            .arg(QString::fromUtf8(error));
    };
    // An empty language loads no translation, so these rows expect English.
    QTest::newRow("unknown option")
        << "" << QStringList{"--bogus"} << english("unknown option --bogus");
    QTest::newRow("unknown option, German")
        << "de" << QStringList{"--bogus"} << german("unbekannte Option --bogus");
    QTest::newRow("missing value")
        << "" << QStringList{"--file"} << english("Missing value after '--file'.");
    QTest::newRow("missing value, German")
        << "de" << QStringList{"--file"} << german("Nach '--file' fehlt der Wert.");
    // A flag given a value with "=" is its own kind of bad line.
    QTest::newRow("unexpected value")
        << "" << QStringList{"--quiet=yes"} << english("Unexpected value after '--quiet'.");
    QTest::newRow("unexpected value, German")
        << "de" << QStringList{"--quiet=yes"} << german("Wert unerwartet nach '--quiet'.");
}

void TestCommandLineLanguage::badLine() {
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QCOMPARE(badLineText(language, arguments), said);
}

void TestCommandLineLanguage::help_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts"); // what the help says, in this order

    // Pieces of the help, not all of it: the environment lines come from EnvironmentHelp's
    // section, the last from the manual pointer.
    QTest::newRow("English") << ""
                             << QStringList{"Usage: prog [options] WORD\n",
                                            "\nOptions:\n",
                                            "Show this help.\n",
                                            "\nArguments:\n",
                                            "\nEnvironment:\n",
                                            "base of the data folder; default ~/.local/share\n",
                                            "\nThe manual page tells more: man prog\n"};
    QTest::newRow("German") << "de"
                            << QStringList{"Aufruf: prog [Optionen] WORD\n",
                                           "\nOptionen:\n",
                                           "Diese Hilfe anzeigen.\n",
                                           "\nArgumente:\n",
                                           "\nUmgebung:\n",
                                           "Basis des Datenordners; Vorgabe ~/.local/share\n",
                                           "\nMehr steht in der Handbuchseite: man prog\n"};
}

void TestCommandLineLanguage::help() {
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    Translations::loadLanguage(kCatalogs, language);
    SampleLine sample;
    // Built in the order a program prints it: the options help, then the environment section, then
    // the manual pointer.
    const QString help =
        sample.line.optionsHelp() +
        EnvironmentHelp::section(EnvironmentHelp::dataFolder() + EnvironmentHelp::messageAids()) +
        EnvironmentHelp::manualPointer(QStringLiteral("prog"));
    // The usage line must open the help, not merely appear in it.
    QVERIFY2(help.startsWith(texts.first()), qPrintable(help));
    qsizetype at = 0;
    // Each search starts where the previous text was found, so a text that appears only earlier
    // fails: this checks the order as well as the presence.
    for (const QString& text : texts) {
        at = help.indexOf(text, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not in:\n%2").arg(text, help)));
    }
    // Terminal wide, in every language.
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestCommandLineLanguage::noDisplay() {
    Translations::loadLanguage(kCatalogs, QStringLiteral("de"));
    // With a hint, the German text ends with "; " and the hint.
    QCOMPARE(WindowSystem::noDisplayText(QStringLiteral("prog"), QStringLiteral("hint")),
             QStringLiteral("prog: keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist "
                            "gesetzt); hint\n"));
    // Back to English, as cleanup does, for the text without a hint.
    Translations::loadLanguage({}, {});
    // An empty hint adds nothing after the closing parenthesis.
    QCOMPARE(WindowSystem::noDisplayText(QStringLiteral("prog"), QString()),
             QStringLiteral("prog: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"));
}

// No application object is made, which is the state the class comment describes: the command line
// is read before one exists.
QTEST_APPLESS_MAIN(TestCommandLineLanguage)
#include "tst_commandlinelanguage.moc"
