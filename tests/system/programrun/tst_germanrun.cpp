// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs run in German, as a German desktop starts them: their
// windows' captions are German, and what they write for other programs (the
// log, the settings store, the exports) is the same as in English.
#include "PppLineSource.h"
#include "PrivateXServer.h"
#include "ReportsFixture.h"
#include "StartedProcesses.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"
#include "Translations.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kWaitMs = 15000;

// The environment of a desktop session in the language ("de", or empty for
// English) with Britain's number and date formats: the stored numbers and
// the exports' dates and numbers follow the system's formats, by design,
// and the language alone must change none of them.
QProcessEnvironment sessionIn(const QString& language, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), language);
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LINKTALLY_HOME"), home);
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
    return env;
}

QString program(const char* path) {
    return qEnvironmentVariable("LINKTALLY_BUILD_DIR") + u'/' + QLatin1String(path);
}

// What a program wrote on standard output, run to its end.
QByteArray outputOf(const QString& path, const QStringList& arguments,
                    const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(path), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// The German of an English text of the programs, from their own catalogs.
QString german(const char* context, const char* english) {
    Translations::loadLanguage(
        {QStringLiteral("common"), QStringLiteral("linktally"), QStringLiteral("tallyscope")},
        QStringLiteral("de"));
    Translations::install();
    const auto backToEnglish = qScopeGuard([] { Translations::loadLanguage({}, {}); });
    return QCoreApplication::translate(context, english);
}

} // namespace

class TestGermanRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAreGerman_data();
    void captionsAreGerman();
    void meteredConnectionWritesTheSameInEveryLanguage();
    void exportsAreTheSameInEveryLanguage_data();
    void exportsAreTheSameInEveryLanguage();

private:
    struct Run {
        QByteArray log;
        QString store;
    };
    // linktally times a connection of the stand-in pppd for a few ticks and ends.
    Run meterAConnection(const QString& language);
};

void TestGermanRun::captionsAreGerman_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("englishCaption");
    QTest::addColumn<QString>("germanCaption");
    // Two profiles: linktally asks which one first.
    QTest::newRow("linktally's profile chooser")
        << program("linktally/app/linktally") << "Linktally - Select Profile"
        << german("ProfileChooser", "Linktally - Select Profile");
    QTest::newRow("tallyscope") << program("tallyscope/app/tallyscope") << "Linktally log viewer"
                                << german("ViewerWindow", "Linktally log viewer");
}

void TestGermanRun::captionsAreGerman() {
    QFETCH(QString, path);
    QFETCH(QString, englishCaption);
    QFETCH(QString, germanCaption);
    if (const QString missing = PrivateXServer::toolsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY2(germanCaption != englishCaption, "the catalog has no German for the caption");
    QList<QProcess*> started;
    const auto end = qScopeGuard([&] { endStartedProcesses(started, kWaitMs); });
    started << new QProcess;
    const QString display = PrivateXServer::start(*started.last());
    if (display.isEmpty())
        QSKIP("no X server: Xvfb (package xvfb) is needed");
    TempDataFolder folder;
    StoredSettings::writeProfiles({"Home", "Work"});

    // A German desktop, formats and all.
    QProcessEnvironment env = sessionIn(QStringLiteral("de"), folder.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    started << new QProcess;
    started.last()->setProcessEnvironment(env);
    started.last()->start(path);
    QString caption;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     caption = PrivateXServer::desktopCaption(display, germanCaption);
                     return !caption.isEmpty();
                 },
                 kWaitMs),
             started.last()->readAllStandardError().constData());
    QCOMPARE(caption, germanCaption);
}

#ifdef FAKE_PPPD
TestGermanRun::Run TestGermanRun::meterAConnection(const QString& language) {
    TempDataFolder folder;
    // Timing starts while dialling.
    StoredSettings::write("Default", "Misc", "ConnectionDetectMode", "1");
    QProcessEnvironment env = sessionIn(language, folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess pppd;
    QProcessEnvironment pppdEnv = QProcessEnvironment::systemEnvironment();
    pppdEnv.insert(QStringLiteral("FAKE_PPPD_DIAL_MS"), QStringLiteral("60000"));
    pppd.setProcessEnvironment(pppdEnv);
    QProcess linktally;
    linktally.setProcessEnvironment(env);
    linktally.start(program("linktally/app/linktally"));
    const auto end = qScopeGuard([&] {
        pppd.terminate();
        pppd.waitForFinished(kWaitMs);
        linktally.kill();
        linktally.waitForFinished(kWaitMs);
    });
    // Loaded once the main window's first load has written the profile out.
    if (!QTest::qWaitFor(
            [] { return !StoredSettings::read("Default", "Alarm", "AlarmSounded").isEmpty(); },
            kWaitMs))
        return {};
    pppd.start(QStringLiteral(FAKE_PPPD), {QStringLiteral("call"), QStringLiteral("myisp")});
    pppd.waitForStarted(kWaitMs);
    QTest::qWait(2000); // a few ticks of the meter
    ::kill(pid_t(linktally.processId()), SIGTERM);
    linktally.waitForFinished(kWaitMs);

    Run run;
    QFile log(folder.file(QStringLiteral("log.dat")));
    if (log.open(QIODevice::ReadOnly))
        run.log = log.readAll();
    run.store = QString::fromUtf8(outputOf(program("linktally/registry-tool/linktally-registry"),
                                           {QStringLiteral("export")}, env));
    return run;
}
#endif

// The record and the settings are the same texts in German; only what the
// clock decides (durations, costs, dates, the totals) may differ, and those
// are numbers with a point whatever the language and its number format.
void TestGermanRun::meteredConnectionWritesTheSameInEveryLanguage() {
#ifndef FAKE_PPPD
    QSKIP("the stand-in pppd is not built");
#else
    if (!PppLineSource().snapshot().connections.isEmpty())
        QSKIP("a pppd is already running on this machine; this test needs the line to itself");
    const Run english = meterAConnection(QString());
    const Run german = meterAConnection(QStringLiteral("de"));
    QVERIFY2(!english.log.isEmpty() && !german.log.isEmpty(), "no record logged");

    const QRegularExpression number(QStringLiteral("^-?\\d*(\\.\\d+)?$"));
    const QRegularExpression dateOrTime(
        QStringLiteral("^#(\\d{4}-\\d\\d-\\d\\d|\\d\\d:\\d\\d:\\d\\d)#$"));
    const QList<QByteArray> englishLines = english.log.split('\n');
    const QList<QByteArray> germanLines = german.log.split('\n');
    QCOMPARE(germanLines.size(), englishLines.size());
    for (qsizetype i = 0; i < englishLines.size(); ++i) {
        const QString line = QString::fromUtf8(germanLines.at(i)).trimmed();
        if (englishLines.at(i).startsWith('"'))
            QCOMPARE(germanLines.at(i), englishLines.at(i));
        else
            QVERIFY2(number.match(line).hasMatch() || dateOrTime.match(line).hasMatch(),
                     qPrintable(line));
    }

    // A value may differ only where the clock decides it (the totals), and
    // then both are numbers written with a point.
    QVERIFY(!english.store.isEmpty());
    const QStringList germanStore = german.store.split(QStringLiteral("\r\n"));
    const QStringList englishStore = english.store.split(QStringLiteral("\r\n"));
    QCOMPARE(germanStore.size(), englishStore.size());
    const QRegularExpression value(QStringLiteral("^(\"[^\"]+\"=)\"([^\"]*)\"$"));
    for (qsizetype i = 0; i < englishStore.size(); ++i) {
        if (germanStore.at(i) == englishStore.at(i))
            continue;
        const QRegularExpressionMatch inGerman = value.match(germanStore.at(i));
        const QRegularExpressionMatch inEnglish = value.match(englishStore.at(i));
        QVERIFY2(inGerman.hasMatch() && inEnglish.hasMatch() &&
                     inGerman.captured(1) == inEnglish.captured(1) &&
                     number.match(inGerman.captured(2)).hasMatch() &&
                     number.match(inEnglish.captured(2)).hasMatch(),
                 qPrintable(germanStore.at(i) + QStringLiteral(" in German, ") +
                            englishStore.at(i) + QStringLiteral(" in English")));
    }
#endif
}

void TestGermanRun::exportsAreTheSameInEveryLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("human") << QStringList{"--totals", "--comments"};
    QTest::newRow("comma") << QStringList{"--format", "comma", "--comments"};
    QTest::newRow("tab") << QStringList{"--format", "tab", "--comments"};
}

// The dates and numbers of the exports follow the system's formats (a
// German system writes 13.03.2000 and 01,50); the language alone changes
// nothing.
void TestGermanRun::exportsAreTheSameInEveryLanguage() {
    QFETCH(QStringList, arguments);
    TempDataFolder folder;
    const QString log = folder.file(QStringLiteral("log.dat"));
    QVERIFY(ReportsFixture::writeLog(
        log, {{QDate(2000, 3, 13), 600, 1.5, "Default", "MyISP", false, "first"},
              {QDate(2000, 3, 14), 60, 0, "Default", "myisp", true},
              {QDate(2000, 3, 15), 1200, 123.456, "Work", "Längere", false, "groß, eins"}}));
    const QStringList command = QStringList{"--export", "-"} + arguments;
    QProcessEnvironment german = sessionIn(QStringLiteral("de"), folder.path());
    german.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    const QByteArray inEnglish =
        outputOf(program("tallyscope/app/tallyscope"), command, sessionIn({}, folder.path()));
    QVERIFY(inEnglish.contains("MyISP"));
    QCOMPARE(outputOf(program("tallyscope/app/tallyscope"), command, german), inEnglish);
}

QTEST_GUILESS_MAIN(TestGermanRun)
#include "tst_germanrun.moc"
