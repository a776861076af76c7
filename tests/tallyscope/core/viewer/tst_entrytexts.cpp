// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTexts.h"
#include "LocaleGuard.h"
#include "ViewerText.h"

#include <QTest>

// EntryTexts keeps and shortcuts the viewer's date and time texts for walks
// over many entries; what it gives must be what ViewerText writes, in every
// locale, whichever way it took.
class TestEntryTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsAreTheViewersTexts_data();
    void textsAreTheViewersTexts();
};

void TestEntryTexts::textsAreTheViewersTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("24 hours, ASCII digits") << "en_GB";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("AM and PM") << "en_US";
    QTest::newRow("Arabic digits") << "ar_EG";
    QTest::newRow("Chinese") << "zh_CN";
}

void TestEntryTexts::textsAreTheViewersTexts() {
    QFETCH(QString, locale);
    const LocaleGuard guard(locale);
    EntryTexts texts;
    // Each second of a day twice (the second time from what was kept), then
    // times between whole seconds and out of range.
    for (int pass = 0; pass < 2; ++pass)
        for (int second = 0; second < 86400; second += pass ? 7 : 1) {
            const double day = 36526 + second / 86400.0;
            QCOMPARE(QString::fromUtf8(texts.timeUtf8(day)), ViewerText::timeText(day));
            QCOMPARE(texts.time(day), ViewerText::timeText(day));
        }
    for (double day : {36526.0000001, -1.25, 1e300, qInf(), 0.999999999})
        QCOMPARE(QString::fromUtf8(texts.timeUtf8(day)), ViewerText::timeText(day));

    LogEntry entry;
    // Runs of one day, days going back, a day number with a time, dates
    // beyond what a date can hold, and an entry without a date between.
    for (double day : {36526.0, 36526.5, 36526.99, 36527.0, 36526.2, -657434.0, -657435.0,
                       2958465.5, 2958466.0, 1e300, 36527.0}) {
        entry.dateStarted = day;
        QCOMPARE(QString::fromUtf8(texts.dateUtf8(entry)), ViewerText::dateText(entry));
        QCOMPARE(texts.date(entry), ViewerText::dateText(entry));
        LogEntry undated;
        undated.dateStarted = day;
        undated.hasDate = false;
        QVERIFY(texts.dateUtf8(undated).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestEntryTexts)
#include "tst_entrytexts.moc"
