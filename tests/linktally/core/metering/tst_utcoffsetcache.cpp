// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRig.h"
#include "UtcOffsetCache.h"

#include <QTest>

#include <ctime>

namespace {

// Zones written as TZ rules, so no time zone database is needed.
// Summer time begins on 1 April at midnight: 31 March 23:59:59 (+1) is
// followed by 1 April 01:00:00 (+2), a new month and a new offset at once.
const QByteArray kAprilFools = "AAA-1BBB,J91/0,J305/0";
const qint64 kAprilFoolsChange =
    QDateTime(QDate(2026, 3, 31), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch();
// Summer time ends on the last Sunday of October at 03:00 (25 October 2026,
// 01:00 UTC): the hour from 02:00 to 03:00 comes twice.
const QByteArray kCentral = "CET-1CEST,M3.5.0,M10.5.0/3";
const qint64 kCentralChange =
    QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
const QByteArray kEastern = "EST5EDT,M3.2.0,M11.1.0";

constexpr qint64 kTickMs = 500;

void useZone(const QByteArray& rule) {
    qputenv("TZ", rule);
    ::tzset();
}

// The local time as the C library gives it for every reading.
QDateTime localTime(qint64 utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
}

// The same local date, time of day and offset.
bool sameLocalTime(const QDateTime& a, const QDateTime& b) {
    return a.date() == b.date() && a.time() == b.time() && a.offsetFromUtc() == b.offsetFromUtc();
}

// Which reading, stepping from `from` to `to`, first disagrees with the C
// library; -1 when none does.
qint64 firstDisagreement(UtcOffsetCache& cache, qint64 from, qint64 to, qint64 stepMs) {
    for (qint64 utc = from; utc <= to; utc += stepMs)
        if (!sameLocalTime(cache.localTime(utc), localTime(utc)))
            return utc;
    return -1;
}

} // namespace

class TestUtcOffsetCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void followsTheZoneAcrossAChange_data();
    void followsTheZoneAcrossAChange();
    void clockSetBackAcrossAChange();
    void changeOfZoneSeenWithinTheRecheck();
    void asksTheZoneOnlyNowAndThen();
    void monthlyResetWhenSummerTimeBeginsAMonth();

private:
    QByteArray m_zoneBefore = qgetenv("TZ");
    bool m_hadZone = qEnvironmentVariableIsSet("TZ");
};

void TestUtcOffsetCache::init() {
    useZone(kAprilFools);
}

void TestUtcOffsetCache::cleanupTestCase() {
    if (m_hadZone)
        qputenv("TZ", m_zoneBefore);
    else
        qunsetenv("TZ");
    ::tzset();
}

// Ticks of the meter's fast timer on either side of a change of offset,
// first asked at several distances before it: every reading is the C
// library's local time, the change seen on the very second it happens.
void TestUtcOffsetCache::followsTheZoneAcrossAChange_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("change");
    QTest::addColumn<qint64>("firstAskedBeforeMs");

    for (const qint64 before : {1, 500, 3000, 9999, 10000, 10500, 3600000}) {
        QTest::addRow("summer time begins with April, first asked %lld ms before", before)
            << kAprilFools << kAprilFoolsChange << before;
        QTest::addRow("summer time ends, first asked %lld ms before", before)
            << kCentral << kCentralChange << before;
    }
}

void TestUtcOffsetCache::followsTheZoneAcrossAChange() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, change);
    QFETCH(qint64, firstAskedBeforeMs);
    useZone(zone);
    QVERIFY(localTime(change - 1).offsetFromUtc() != localTime(change).offsetFromUtc());
    UtcOffsetCache cache;
    QCOMPARE(firstDisagreement(cache, change - firstAskedBeforeMs, change + 60000, kTickMs), -1);
    // And the two seconds about the change, to the millisecond.
    UtcOffsetCache again;
    again.localTime(change - firstAskedBeforeMs);
    QCOMPARE(firstDisagreement(again, change - 2000, change + 2000, 1), -1);
}

// The wall clock set back over the change, and on again past it.
void TestUtcOffsetCache::clockSetBackAcrossAChange() {
    UtcOffsetCache cache;
    for (const qint64 utc :
         {kAprilFoolsChange + 5000, kAprilFoolsChange - 5000, kAprilFoolsChange - 1,
          kAprilFoolsChange + 86400000, kAprilFoolsChange - 86400000, kAprilFoolsChange})
        QVERIFY2(sameLocalTime(cache.localTime(utc), localTime(utc)),
                 qPrintable(localTime(utc).toString(Qt::ISODateWithMs)));
}

// Another time zone chosen while the meter runs: its local time is shown
// from the next asking of the zone on, at most kRecheckSeconds later.
void TestUtcOffsetCache::changeOfZoneSeenWithinTheRecheck() {
    UtcOffsetCache cache;
    const qint64 start = kCentralChange - 3600000;
    QCOMPARE(firstDisagreement(cache, start, start + 60000, kTickMs), -1);
    useZone(kEastern);
    const qint64 switched = start + 60000 + kTickMs;
    const qint64 recheckMs = UtcOffsetCache::kRecheckSeconds * 1000;
    for (qint64 utc = switched; utc < switched + recheckMs; utc += kTickMs)
        cache.localTime(utc);
    QCOMPARE(firstDisagreement(cache, switched + recheckMs, switched + 120000, kTickMs), -1);
}

// A minute of ticks asks the zone a few times, not at every tick.
void TestUtcOffsetCache::asksTheZoneOnlyNowAndThen() {
    int asked = 0;
    UtcOffsetCache cache([&](qint64 utcSeconds) {
        ++asked;
        return UtcOffsetCache::systemOffsetAt(utcSeconds);
    });
    const qint64 start = kCentralChange - 3600000;
    QCOMPARE(firstDisagreement(cache, start, start + 60000, kTickMs), -1);
    QVERIFY2(asked <= 2 * (60 / UtcOffsetCache::kRecheckSeconds + 1),
             qPrintable(QString::number(asked)));
}

// The meter on a clock made of UTC readings and the cached offset gives
// the month's free time on the first tick of the new month, which is also
// the first of summer time: the same tick as with the C library's time.
void TestUtcOffsetCache::monthlyResetWhenSummerTimeBeginsAMonth() {
    MeterRig rig;
    rig.settings.unlimitedTime = false;
    rig.settings.freeTimeLeft = 0;
    rig.settings.freeTimePerMonth = 3600;
    rig.settings.resetDay = 1;
    rig.settings.ispLastResetMonth = 3;
    UtcOffsetCache cache;
    qint64 utc = kAprilFoolsChange - 5 * 60000;
    rig.clock.setWallClock(cache.localTime(utc));
    Meter& meter = rig.start();
    qint64 resetAt = -1;
    for (int i = 0; i < 1200 && resetAt < 0; ++i) {
        utc += kTickMs;
        rig.clock.advance(0.5);
        rig.clock.setWallClock(cache.localTime(utc));
        rig.meter->fastTick(rig.combo);
        if (rig.settings.ispLastResetMonth == 4)
            resetAt = utc;
    }
    QCOMPARE(resetAt, kAprilFoolsChange);
    QCOMPARE(localTime(resetAt - kTickMs).date(), QDate(2026, 3, 31));
    QCOMPARE(meter.display().freeTimeLeft, QStringLiteral("01:00:00"));
}

QTEST_MAIN(TestUtcOffsetCache)
#include "tst_utcoffsetcache.moc"
