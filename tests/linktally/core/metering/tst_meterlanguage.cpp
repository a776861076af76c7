// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRig.h"
#include "RegFileExporter.h"
#include "RegistryStore.h"
#include "Translations.h"
#include "UnloadSave.h"

#include <QTest>

// The meter speaks the person's language in what it shows and asks, and
// writes the same log and the same store whatever the language.
class TestMeterLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void germanSessionWritesWhatAnEnglishOneWrites();
    void shownFiguresWithoutAmountsAreGerman();

private:
    // What one run leaves behind: the log's bytes, the exported store text, and each prompt shown,
    // in the order it was shown.
    struct Session {
        QByteArray log;
        QString store;
        QStringList prompts; // "kind|title|text"
    };
    static void speak(const QString& language);
    static Session runSession(const QString& language);
};

void TestMeterLanguage::speak(const QString& language) {
    Translations::loadLanguage({QStringLiteral("common"), QStringLiteral("linktally-core")},
                               language);
    Translations::install();
}

// Calls speak with the same null language the English session uses, so a German row's translations
// do not carry into the next test.
void TestMeterLanguage::cleanup() {
    speak(QString());
}

// A failed dial and a connection with a comment each, a money alarm and the
// end of the free time, then the totals saved as at the program's end.
TestMeterLanguage::Session TestMeterLanguage::runSession(const QString& language) {
    // Translations are installed before the rig and meter are built, so every text the meter shows
    // or asks comes from this language.
    speak(language);
    MeterRig rig;
    rig.settings.logComments = true;
    rig.settings.logFails = true;
    rig.settings.alarm = AlarmKind::Money;
    rig.settings.total = AlarmTotal::ThisSession;
    rig.settings.alarmMoney = 0.10;
    rig.settings.unlimitedTime = false;
    // Only 60 of free time against the 90 of connected running below, so the free time runs out
    // during the connection and, with ispAlarm set, raises its alarm.
    rig.settings.freeTimeLeft = 60;
    rig.settings.costPerHour = 3.60;
    rig.settings.ispAlarm = true;
    // Answers to the two comment questions, taken in order: the failed dial's first, then the
    // connection's. Both are German in either run, which is why the English log can hold "Leitung
    // langsam".
    rig.prompts.inputs = {QStringLiteral("besetzt"), QStringLiteral("Leitung langsam, 2 Anrufe")};
    Meter& meter = rig.start();

    // Dialling and then going idle without connecting makes the failed dial, which is logged
    // because logFails is set.
    rig.line.dialling(QStringLiteral("Einwahl 1"));
    rig.run(3);
    rig.line.idle();
    rig.run(1);
    rig.line.connected(QStringLiteral("Einwahl 1"));
    rig.run(90);
    rig.line.idle();
    rig.run(1);
    // The session is closed before the exit save, so the saved totals include it.
    meter.closeSession();
    UnloadSave::saveAtExit(meter.storeWriter(), rig.settings, meter.state().rateIndex);

    RegFileExporter exporter(RegistryStore::current());
    const std::optional<QString> store = exporter.exportText();
    // When the export fails, its error text takes the store's place, so the comparison below still
    // shows what went wrong.
    return {rig.logBytes(), store.value_or(exporter.errorString()), rig.prompts.shown};
}

void TestMeterLanguage::germanSessionWritesWhatAnEnglishOneWrites() {
    const Session english = runSession(QString());
    const Session german = runSession(QStringLiteral("de"));

    QVERIFY(english.log.contains("Leitung langsam"));
    QCOMPARE(german.log, english.log);
    QVERIFY(english.store.contains(QStringLiteral("CumulativeTotal")));
    QCOMPARE(german.store, english.store);

    // The same questions and alarms, each in German.
    const QStringList kinds{QStringLiteral("input"), QStringLiteral("alarm")};
    QCOMPARE(german.prompts.size(), english.prompts.size());
    for (qsizetype i = 0; i < english.prompts.size(); ++i) {
        // Field 0 is the kind; section from field 2 to the end keeps the whole text even if it
        // holds a '|'.
        const QString kind = english.prompts.at(i).section(u'|', 0, 0);
        QVERIFY2(kinds.contains(kind), qPrintable(english.prompts.at(i)));
        QCOMPARE(german.prompts.at(i).section(u'|', 0, 0), kind);
        // Only the text must differ, since the title may be empty in both runs, as in the two
        // alarms below.
        QVERIFY2(german.prompts.at(i).section(u'|', 2) != english.prompts.at(i).section(u'|', 2),
                 qPrintable(german.prompts.at(i)));
    }
    QVERIFY(german.prompts.contains(QStringLiteral("alarm||Sie haben mehr als £00.10 ausgegeben")));
    QVERIFY(german.prompts.contains(
        QStringLiteral("alarm||Ihre Inklusivzeit beim Anbieter ist aufgebraucht")));
}

void TestMeterLanguage::shownFiguresWithoutAmountsAreGerman() {
    speak(QStringLiteral("de"));
    MeterRig rig;
    rig.settings.unlimitedTime = true;
    const Meter& meter = rig.start();
    // Neither figure has an amount to format, so the whole shown text is the translation.
    QCOMPARE(meter.display().freeTimeLeft, QStringLiteral("Unbegrenzt"));
    QCOMPARE(meter.display().ispCostPerHour, QStringLiteral("k. A."));
}

QTEST_GUILESS_MAIN(TestMeterLanguage)
#include "tst_meterlanguage.moc"
