// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinktallyLog.h"
#include "LogFormat.h"
#include "PeakMemory.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A log.dat made of pieces, each repeated, so a file of hundreds of
// megabytes is written in blocks and never held in memory by the test.
struct Piece {
    QByteArray bytes;
    qint64 repeat = 1;
};
using Recipe = QList<Piece>;

constexpr qint64 kMB = 1024 * 1024;

QByteArray lines(const QList<QByteArray>& items) {
    QByteArray out;
    for (const QByteArray& item : items)
        out += item + "\r\n";
    return out;
}

QByteArray head(const QByteArray& profile = "\"Default\"") {
    return lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401", "0.83",
                  profile, "\"MyISP\"", "0"});
}

QByteArray record(const QByteArray& comment = "\"\"") {
    return head() + lines({comment});
}

bool writeRecipe(const QString& path, const Recipe& recipe) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const Piece& piece : recipe) {
        // Small pieces are batched into blocks of about a megabyte.
        const qint64 perBlock = qMax<qint64>(1, kMB / qMax<qsizetype>(1, piece.bytes.size()));
        const QByteArray block = piece.bytes.repeated(qsizetype(qMin(perBlock, piece.repeat)));
        const qint64 blockRepeat = qMin(perBlock, piece.repeat);
        qint64 left = piece.repeat;
        for (; left >= blockRepeat; left -= blockRepeat)
            if (file.write(block) != block.size())
                return false;
        for (; left > 0; --left)
            if (file.write(piece.bytes) != piece.bytes.size())
                return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Recipe)

class TestHostileLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void hostileFileReadsWithinBoundedMemory_data();
    void hostileFileReadsWithinBoundedMemory();
    void damagedTextReads_data();
    void damagedTextReads();
    void savedLogSavesAgainUnchanged_data();
    void savedLogSavesAgainUnchanged();
    void largeLogReadsAsAWhole();
    void markerAsTextStaysText_data();
    void markerAsTextStaysText();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestHostileLog::hostileFileReadsWithinBoundedMemory_data() {
    QTest::addColumn<Recipe>("recipe");
    QTest::addColumn<qsizetype>("entries");
    QTest::addColumn<double>("totalCost");
    QTest::addColumn<qsizetype>("longestComment");
    QTest::addColumn<qint64>("memoryBoundMB");

    QTest::newRow("100 MB comment line")
        << Recipe{{head() + "\""}, {"c", 100 * kMB}, {"\"\r\n"}, {record()}} << qsizetype(2) << 1.66
        << qsizetype(100 * kMB) << qint64(1024);
    QTest::newRow("100 MB line before the first marker")
        << Recipe{{"x", 100 * kMB}, {"\r\n"}, {record()}} << qsizetype(1) << 0.83 << qsizetype(0)
        << qint64(1024);
    QTest::newRow("100 MB last line without a line end")
        << Recipe{{record()}, {"\"LINKTALLY\"\r\n#2000-03-15#\r\n"}, {"y", 100 * kMB}}
        << qsizetype(2) << 0.83 << qsizetype(0) << qint64(1024);
    QTest::newRow("three million bare markers")
        << Recipe{{"\"LINKTALLY\"\r\n", 3'000'000}, {record()}} << qsizetype(1) << 0.83
        << qsizetype(0) << qint64(256);
    QTest::newRow("a million markers with one bad field each")
        << Recipe{{"LINKTALLY\r\nx\r\n", 1'000'000}, {record()}} << qsizetype(1'000'001) << 0.83
        << qsizetype(0) << qint64(512);
    QTest::newRow("NUL bytes in the fields and a megabyte of them between records")
        << Recipe{{head("\"De\0fault\""_qba) + "\"a\0b\"\r\n"_qba},
                  {QByteArray(1, '\0'), kMB},
                  {"\r\n"},
                  {record()}}
        << qsizetype(2) << 1.66 << qsizetype(3) << qint64(256);
    QTest::newRow("a file of NUL bytes") << Recipe{{QByteArray(1, '\0'), 4 * kMB}} << qsizetype(0)
                                         << 0.0 << qsizetype(0) << qint64(256);
    QTest::newRow("a megabyte of invalid UTF-8 as a comment")
        << Recipe{{head() + "\""}, {"\xC0\x80\xED\xA0\x80\xF5\xFF", kMB}, {"\"\r\n"}}
        << qsizetype(1) << 0.83 << qsizetype(7 * kMB) << qint64(256);
}

// Whatever the file holds, the viewer reads every record it can make out,
// skips the rest, and its memory stays within a small multiple of the
// longest line.
void TestHostileLog::hostileFileReadsWithinBoundedMemory() {
    QFETCH(Recipe, recipe);
    QFETCH(qsizetype, entries);
    QFETCH(double, totalCost);
    QFETCH(qsizetype, longestComment);
    QFETCH(qint64, memoryBoundMB);

    const QString path = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(writeRecipe(path, recipe));
    if (!PeakMemory::reset())
        QSKIP("/proc/self/clear_refs can't reset the peak memory here");
    const qint64 before = PeakMemory::residentBytes();
    {
        const LinktallyLog log(path);
        QCOMPARE(log.entryCount(), entries);
        QVERIFY(qAbs(log.totalCost() - totalCost) < 1e-9);
        qsizetype longest = 0;
        for (qsizetype i = 1; i <= log.entryCount(); ++i) {
            longest = qMax(longest, log.comments(i).size());
            QVERIFY(std::isfinite(log.cost(i)) && std::isfinite(log.duration(i)));
        }
        QCOMPARE(longest, longestComment);
    }
    const qint64 growth = PeakMemory::peakBytes() - before;
    QVERIFY2(growth < memoryBoundMB * kMB,
             qPrintable(QStringLiteral("peak memory grew by %1 MB").arg(growth / kMB)));
}

void TestHostileLog::damagedTextReads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("comment");

    QTest::newRow("NUL inside the texts")
        << head("\"De\0fault\""_qba) + "\"a\0b\"\r\n"_qba
        << QStringLiteral("De%1fault").arg(QChar(0)) << QStringLiteral("a%1b").arg(QChar(0));
    // Not UTF-8, so read as the older installations' Windows-1252.
    QTest::newRow("overlong form, surrogate, bytes beyond Unicode")
        << record("\"\xC0\x80\xED\xA0\x80\xF5\xFF\"") << QStringLiteral("Default")
        << QString::fromUtf8("\xC3\x80\xE2\x82\xAC\xC3\xAD\xC2\xA0\xE2\x82\xAC\xC3\xB5\xC3\xBF");
    QTest::newRow("UTF-8 cut off in the middle of a character")
        << head("\"caf\xC3\"") + "\"\xE2\x82\"\r\n"
        << QString::fromUtf8("caf\xC3\x83") << QString::fromUtf8("\xC3\xA2\xE2\x80\x9A");
}

void TestHostileLog::damagedTextReads() {
    QFETCH(QByteArray, file);
    QFETCH(QString, profile);
    QFETCH(QString, comment);
    const QString path = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(writeRecipe(path, {{file}}));
    const LinktallyLog log(path);
    QCOMPARE(log.entryCount(), 1);
    QCOMPARE(log.profile(1), profile);
    QCOMPARE(log.comments(1), comment);
    QCOMPARE(log.totalCost(), 0.83);
}

void TestHostileLog::savedLogSavesAgainUnchanged_data() {
    QTest::addColumn<QByteArray>("file");

    // Found by fuzzing: a year before 100 read as a date but was saved as
    // "##", so each save changed the record and the totals again.
    QTest::newRow("a date before the year 100")
        << lines({"\"LINKTALLY\"", "#0002-03-16#", "#14:05:09#", "#14:45:10#", "2401", "0.83",
                  "\"Default\"", "\"MyISP\"", "0", "\"\""}) +
               record();
}

// A save writes what a later load and save reproduce exactly: repeated
// edits never change records nobody touched.
void TestHostileLog::savedLogSavesAgainUnchanged() {
    QFETCH(QByteArray, file);
    const QString path = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(writeRecipe(path, {{file}}));
    auto saveAndRead = [&path](qsizetype& count, double& totalCost) {
        LinktallyLog log(path);
        count = log.entryCount();
        totalCost = log.totalCost();
        const LinktallyLog::SaveError error = log.saveEntries();
        if (error)
            qWarning("%s", qPrintable(*error));
        QFile saved(path);
        return !error && saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    };
    qsizetype count[3] = {};
    double totalCost[3] = {};
    const QByteArray first = saveAndRead(count[0], totalCost[0]);
    const QByteArray second = saveAndRead(count[1], totalCost[1]);
    const QByteArray third = saveAndRead(count[2], totalCost[2]);
    QVERIFY(!first.isEmpty());
    QCOMPARE(count[1], count[0]);
    QCOMPARE(count[2], count[0]);
    QCOMPARE(second, first);
    QCOMPARE(third, first);
    QCOMPARE(totalCost[2], totalCost[1]);
}

// A log of several megabytes is read in two parts split at the first marker
// after its middle. Found by fuzzing: a nine-line record whose comment is
// "1" just before that marker read as a failed record cut short, out of the
// totals.
void TestHostileLog::largeLogReadsAsAWhole() {
    const QByteArray half = record().repeated(3 * kMB / record().size());
    const qsizetype perHalf = half.size() / record().size();
    const QByteArray nineLine = head().chopped(3) + "1\r\n";
    const QString path = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(writeRecipe(path, {{half}, {nineLine}, {half}}));

    const LinktallyLog log(path);
    QCOMPARE(log.entryCount(), 2 * perHalf + 1);
    QCOMPARE(log.comments(perHalf + 1), QStringLiteral("1"));
    QVERIFY(!log.failed(perHalf + 1));
    QVERIFY(qAbs(log.totalCost() - 0.83 * double(2 * perHalf + 1)) < 1e-6);
}

void TestHostileLog::markerAsTextStaysText_data() {
    QTest::addColumn<int>("field");
    QTest::newRow("profile") << 0;
    QTest::newRow("connection") << 1;
    QTest::newRow("comment") << 2;
}

// Found by fuzzing: a profile, connection or comment named like the record
// marker was written as a marker line, which cut its record short and
// dropped it from the totals, in linktally's records and in the viewer's
// saves alike.
void TestHostileLog::markerAsTextStaysText() {
    QFETCH(int, field);
    LogEntry entry;
    entry.dateStarted = 36600;
    entry.cost = 0.83;
    entry.profile = QStringLiteral("Default");
    QString* texts[] = {&entry.profile, &entry.connectionName, &entry.comments};
    *texts[field] = QStringLiteral("LINKTALLY");
    const QString path = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(writeRecipe(path, {{LogFormat::record(entry) + record()}}));

    LinktallyLog log(path);
    QCOMPARE(log.entryCount(), 2);
    QCOMPARE(log.totalCost(), 1.66);
    const QString read[] = {log.profile(1), log.connectionName(1), log.comments(1)};
    QCOMPARE(read[field].trimmed(), QStringLiteral("LINKTALLY"));

    log.setComments(2, QStringLiteral("LINKTALLY"));
    QVERIFY(!log.saveEntries());
    const LinktallyLog saved(path);
    QCOMPARE(saved.entryCount(), 2);
    QCOMPARE(saved.totalCost(), 1.66);
    QCOMPARE(saved.comments(2).trimmed(), QStringLiteral("LINKTALLY"));
}

QTEST_GUILESS_MAIN(TestHostileLog)
#include "tst_hostilelog.moc"
