// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogFormat.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

// The bytes of a record are what every log.dat holds and what other
// programs read: however they are made, they stay these.
class TestLogFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsKeepTheirBytes();
};

namespace {

LogEntry entry(double date, double started, double finished, double duration, double cost,
               const QString& profile, const QString& connection, const QString& comments,
               bool failed = false, bool hasDate = true) {
    LogEntry e;
    e.dateStarted = date;
    e.timeStarted = started;
    e.timeFinished = finished;
    e.duration = duration;
    e.cost = cost;
    e.profile = profile;
    e.connectionName = connection;
    e.comments = comments;
    e.failed = failed;
    e.hasDate = hasDate;
    return e;
}

} // namespace

// records/varied.dat was written by the record writer before it wrote
// straight into the buffer: plain entries, line breaks in texts, texts that
// read as the marker, text beyond ASCII (a lone surrogate too), numbers
// huge, tiny, negative, -0 and not finite, dates and times holding each
// other, no date, and the ends of the date range.
void TestLogFormat::recordsKeepTheirBytes() {
    constexpr double kMax = std::numeric_limits<double>::max();
    const QList<LogEntry> entries = {
        entry(36600, 0.5, 0.625, 2401, 0.83, "Default", "MyISP", ""),
        entry(36600.75, 36600.75, 36601.0, 0.1, 1700.123456789, "Work", "Line\r\nbreak",
              "called\ntwice\r", true),
        entry(0, 0, 0, -0.0, -1e-7, "LINKTALLY", "LINKTALLY ", "LINKTALLY", false, false),
        entry(-657434, 0.99999999, 1e-9, 1e20, kMax, QString::fromUtf8("Über\nline"),
              QString::fromUtf8("\xF0\x9F\x92\xB0"), QString::fromUtf8("été \"quoted\""), true),
        entry(2958465.99999999, -1.25, 12.5, std::nan(""), qInf(), "", "", QString()),
        entry(36526.0000001, 0.0000057870370370370, 0.4166666666666667, 5e-324, -12345.678,
              "a,b\tc", QString(QChar(0xD800)), QString::fromUtf8("\xE2\x82\xAC")),
        entry(-1e9, 1e300, std::nan(""), 3600.5, 0.0049999999, " Home ", "x", "LINKTALLY\r"),
    };
    QByteArray records;
    QByteArray appended;
    for (const LogEntry& e : entries) {
        records += LogFormat::record(e);
        LogFormat::appendRecord(appended, e);
        QCOMPARE(LogFormat::recordHead(e) + LogFormat::commentLine(e.comments),
                 LogFormat::record(e));
    }
    QFile golden(QFINDTESTDATA("records/varied.dat"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    QCOMPARE(records, expected);
    QCOMPARE(appended, expected);
}

QTEST_GUILESS_MAIN(TestLogFormat)
#include "tst_logformat.moc"
