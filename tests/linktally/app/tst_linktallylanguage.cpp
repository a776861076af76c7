// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

// The real linktally, started in the system's language: what it prints for
// people speaks it; what it prints for scripts never changes.
class TestLinktallyLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // init and cleanup give each test function a new temporary data folder, which the runs of
    // linktally receive as LINKTALLY_HOME.
    void init();
    void cleanup();

    void badCommandLineIsToldInTheSystemsLanguage_data();
    void badCommandLineIsToldInTheSystemsLanguage();
    void germanHelpKeepsEveryOptionAndVariable();
    void statusForPeopleIsGermanAndForScriptsUnchanged();

private:
    struct Run {
        // -1 stays when the program did not finish in time, so any check on the exit code fails.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run linktally(const QStringList& arguments, const QString& language) const;
    std::unique_ptr<TempDataFolder> m_folder;
};

namespace {

constexpr int kWaitMs = 30000;

// The set keeps each whole match once, so order and repeats do not affect the comparison.
QSet<QString> matches(const QString& text, const QString& pattern) {
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text))
        found.insert(m.captured());
    return found;
}

// Where the value starts on each "Label:   value" line after the first.
QSet<qsizetype> valueColumns(const QString& status) {
    QSet<qsizetype> columns;
    const QStringList lines = status.split(u'\n', Qt::SkipEmptyParts);
    // The first line is the heading sentence and is skipped. When every value starts in the same
    // column, the set holds a single entry.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // On a line with no colon, indexOf gives -1, the start is 0, and the column counts the
        // line's leading spaces.
        qsizetype at = line.indexOf(u':') + 1;
        while (at < line.size() && line.at(at) == u' ')
            ++at;
        columns.insert(at);
    }
    return columns;
}

} // namespace

void TestLinktallyLanguage::init() {
    m_folder = std::make_unique<TempDataFolder>();
}

void TestLinktallyLanguage::cleanup() {
    m_folder.reset();
}

// language: "de" for German, empty for English.
TestLinktallyLanguage::Run TestLinktallyLanguage::linktally(const QStringList& arguments,
                                                            const QString& language) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display variables are removed from the child's environment, so the program has no
    // display or platform named to it.
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(display));
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    // An empty LC_ALL leaves LANG to pick the locale; LANGUAGE is empty for English or "de".
    env.insert(QStringLiteral("LC_ALL"), QString());
    env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("LANG"),
               language.isEmpty() ? QStringLiteral("en_GB.UTF-8") : QStringLiteral("de_DE.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(env);
    // The program under test is the one built in LINKTALLY_BUILD_DIR.
    process.start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                      QStringLiteral("/linktally/app/linktally"),
                  arguments);
    // A run that is still going after kWaitMs returns the default Run, whose exit code is -1.
    if (!process.waitForFinished(kWaitMs))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestLinktallyLanguage::badCommandLineIsToldInTheSystemsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("error");
    QTest::newRow("English") << QString() << "linktally: --json goes with --status\n";
    QTest::newRow("German") << "de"
                            << "linktally: --json gehört zu --status\n";
}

// Told before the program has its application object.
void TestLinktallyLanguage::badCommandLineIsToldInTheSystemsLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, error);
    // --json without --status is the combination the program rejects.
    const Run run = linktally({QStringLiteral("--json"), QStringLiteral("Home")}, language);
    QVERIFY(run.exitCode > 0);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(error), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

// A translation that lost an option or a variable would hide it from people.
void TestLinktallyLanguage::germanHelpKeepsEveryOptionAndVariable() {
    const Run english = linktally({QStringLiteral("--help")}, QString());
    const Run german = linktally({QStringLiteral("--help")}, QStringLiteral("de"));
    QCOMPARE(english.exitCode, 0);
    QCOMPARE(german.exitCode, 0);
    const QString englishText = QString::fromUtf8(english.out);
    const QString germanText = QString::fromUtf8(german.out);
    QVERIFY2(germanText.startsWith(QStringLiteral("Aufruf: linktally")), german.out.constData());
    // The first pattern finds options such as -h or --status that follow no word character or
    // hyphen; the second finds upper-case names containing an underscore. Equal sets mean the
    // German help names the same options and variables as the English.
    for (const QString& pattern : {QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"),
                                   QStringLiteral("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b")})
        QCOMPARE(matches(germanText, pattern), matches(englishText, pattern));
    // Its columns are laid out for an 80-column terminal, as the English ones.
    for (const QString& line : germanText.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestLinktallyLanguage::statusForPeopleIsGermanAndForScriptsUnchanged() {
    // One profile, Default, is stored with cumulative totals of 5400 seconds and 1.5 in money; the
    // runs read these back.
    StoredSettings::writeProfiles({QStringLiteral("Default")});
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("CumulativeTotal"),
                          QStringLiteral("Time"), QStringLiteral("5400"));
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("CumulativeTotal"),
                          QStringLiteral("Money"), QStringLiteral("1.5"));

    const Run english = linktally({QStringLiteral("--status")}, QString());
    const Run german = linktally({QStringLiteral("--status")}, QStringLiteral("de"));
    QCOMPARE(english.exitCode, 0);
    QCOMPARE(german.exitCode, 0);
    const QString text = QString::fromUtf8(german.out);
    QVERIFY2(text.startsWith(QStringLiteral(
                 "Linktally läuft nicht; gespeicherte Summen des Profils Default.\n")),
             german.out.constData());
    QVERIFY2(text.contains(QStringLiteral("Gesamtsumme:")), german.out.constData());
    // One entry means every value lines up in the same column, in German as in English.
    QCOMPARE(valueColumns(text).size(), 1);
    QCOMPARE(valueColumns(QString::fromUtf8(english.out)).size(), 1);

    const Run englishJson =
        linktally({QStringLiteral("--status"), QStringLiteral("--json")}, QString());
    const Run germanJson =
        linktally({QStringLiteral("--status"), QStringLiteral("--json")}, QStringLiteral("de"));
    QCOMPARE(englishJson.exitCode, 0);
    // The JSON carries the stored totals under fixed keys, and the German run must print exactly
    // the same bytes on both streams.
    QVERIFY(englishJson.out.contains("\"cumulative\":{\"money\":1.5,\"seconds\":5400}"));
    QCOMPARE(germanJson.out, englishJson.out);
    QCOMPARE(germanJson.err, englishJson.err);
}

QTEST_GUILESS_MAIN(TestLinktallyLanguage)
#include "tst_linktallylanguage.moc"
