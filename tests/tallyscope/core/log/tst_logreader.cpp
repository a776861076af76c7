// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogReader.h"

#include <QBuffer>
#include <QTest>

namespace {

// Hands out at most `chunk` bytes per read, as a pipe or a slow disk may, so
// records cross the reader's blocks at every place.
class TrickleBuffer : public QBuffer {
public:
    // Sets the bytes and opens read-only, so the device is ready for the seek in readPart; every
    // later read goes through readData below.
    TrickleBuffer(const QByteArray& bytes, qint64 chunk)
        : m_chunk(chunk) {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }

protected:
    // Caps each read at m_chunk bytes while QBuffer keeps the position. With a chunk of 1 the
    // reader gets one byte per call, so every record boundary, line end and quote falls at a block
    // edge somewhere in the run.
    qint64 readData(char* data, qint64 maxSize) override {
        return QBuffer::readData(data, qMin(maxSize, m_chunk));
    }

private:
    qint64 m_chunk;
};

// Flattens a record and its entry into one comparable line: offset+length, state, the day number
// or "-" when the entry has no date, both times back in seconds (14:05:09 gives 50709), duration,
// cost, failed, then profile|connection|comments|comment length. "cut" is tested first, so a
// record cut short by the end reads "cut" whatever complete says.
QString describe(const LogEntry& e, const LogReader::Record& r) {
    const QString state = r.cutShortByEnd ? u"cut"_qs : r.complete ? u"ok"_qs : u"bad"_qs;
    return QStringLiteral("%1+%2 %3 %4 %5 %6 %7 %8 %9 %10|%11|%12|%13")
        .arg(r.offset)
        .arg(r.length)
        .arg(state)
        .arg(e.hasDate ? QString::number(e.dateStarted) : u"-"_qs)
        .arg(e.timeStarted * 86400)
        .arg(e.timeFinished * 86400)
        .arg(e.duration)
        .arg(e.cost)
        .arg(e.failed)
        .arg(e.profile, e.connectionName, e.comments)
        .arg(e.comments.size());
}

// Every record of [from, to) of the file, read chunk bytes at a time.
QStringList readPart(const QByteArray& file, qint64 chunk, qint64 from, qint64 to) {
    TrickleBuffer device(file, chunk);
    // The device starts at from, the same place the reader is told, so a part read begins where
    // its range does.
    device.seek(from);
    // A to of -1 is how readsAlikeInAnyBlocks asks for everything up to the end of the file.
    LogReader reader(device, from, to);
    QStringList records;
    LogEntry entry;
    LogReader::Record record;
    while (reader.next(entry, record)) {
        records << describe(entry, record);
        // Each record starts from a default LogEntry, so a field the reader leaves unset can't
        // carry over from the record before into describe().
        entry = LogEntry();
    }
    return records;
}

// Puts lineEnd after every item, the last one too, so a record built here ends in a line end
// unless it is chopped.
QByteArray lines(const QList<QByteArray>& items, const QByteArray& lineEnd = "\r\n") {
    QByteArray out;
    for (const QByteArray& item : items)
        out += item + lineEnd;
    return out;
}

QByteArray record(const QByteArray& flag = "0", const QByteArray& comment = "\"called twice\"",
                  const QByteArray& lineEnd = "\r\n") {
    return lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401.5", "0.83",
                  "\"Home\"", "\"MyISP\"", flag, comment},
                 lineEnd);
}

// Record i has failed set when i is a multiple of 7 and the comment "called twice" when i is a
// multiple of 3, else an empty one. So record 0 is 101 bytes with failed 1 and record 1 is 89
// bytes with failed 0, as the "many records" row expects.
QByteArray records(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += record(i % 7 == 0 ? "1" : "0", i % 3 ? "\"\"" : "\"called twice\"");
    return out;
}

} // namespace

class TestLogReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAlikeInAnyBlocks_data();
    void readsAlikeInAnyBlocks();
    void entriesAloneOwnTheirTextsOnceRead();
};

void TestLogReader::readsAlikeInAnyBlocks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // the first records, as describe() writes them

    // Describes a default record() without its offset; each row prefixes it with where that record
    // starts.
    const QString tenLines =
        u"+101 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|called twice|12"_qs;
    const QByteArray many = records(3000); // several of the reader's blocks
    QTest::newRow("many records") << many
                                  << QStringList{u"0+101 ok 36600 50709 53110 2401.5 0.83 1 "
                                                 u"Home|MyISP|called twice|12"_qs,
                                                 u"101+89 ok 36600 50709 53110 2401.5 0.83 0 "
                                                 u"Home|MyISP||0"_qs};
    // The second record loses its final line end and is 99 bytes, yet it is still expected to read
    // as complete.
    QTest::newRow("no line end after the last comment")
        << record() + record().chopped(2)
        << QStringList{u"0"_qs + tenLines,
                       u"101+99 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|called twice|12"_qs};
    QTest::newRow("LF only") << record("0", "\"called twice\"", "\n") + record("0", "\"\"", "\n")
                             << QStringList{u"0+91 ok 36600 50709 53110 2401.5 0.83 0 "
                                            u"Home|MyISP|called twice|12"_qs,
                                            u"91+79 ok 36600 50709 53110 2401.5 0.83 0 "
                                            u"Home|MyISP||0"_qs};
    // The second record stops just before its comment line, leaving 85 bytes, so the end of the
    // file cuts it short and it reads "cut" with an empty comment.
    QTest::newRow("last record waiting for its comment")
        << record() + record().left(record().lastIndexOf("\"called"))
        << QStringList{u"0"_qs + tenLines,
                       u"101+85 cut 36600 50709 53110 2401.5 0.83 0 Home|MyISP||0"_qs};
    // The first record has no flag line. Its last line "1" reads as the comment while failed stays
    // 0, and the marker on the next line starts the ten-line record at 85.
    QTest::newRow("nine-line record before a ten-line one")
        << lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401.5", "0.83",
                  "\"Home\"", "\"MyISP\"", "1"}) +
               record()
        << QStringList{u"0+85 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|1|1"_qs,
                       u"85"_qs + tenLines};
    // Its comment is longer than the record before it, so the reader moves
    // its bytes over their old place when it looks for more at the end.
    const QByteArray oldComment(200, 'o');
    const QByteArray nineLines =
        lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401.5", "0.83",
               "\"Home\"", "\"MyISP\"", '"' + oldComment + '"'});
    const QString nineLinesRead = u"+286 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|"_qs +
                                  QString::fromLatin1(oldComment) + u"|200"_qs;
    // Eight lines of 82 bytes plus the 204-byte comment line make 286, so the records start at 0,
    // 101, 101+286=387 and 387+101=488.
    QTest::newRow("nine-line records last in the file and in its parts")
        << record() + nineLines + record() + nineLines
        << QStringList{u"0"_qs + tenLines, u"101"_qs + nineLinesRead, u"387"_qs + tenLines,
                       u"488"_qs + nineLinesRead};
    // A comment with a marker's text where the record before it ends, read
    // again after the reader moved its bytes to the front of its block.
    const QByteArray markerInComment = '"' + QByteArray(18, 'c') + "\"LINKTALLY\"\rtail\"";
    // The comment line is 36 bytes long. The reader drops its outer quotes and keeps the inner 34,
    // the quoted marker text and the bare carriage return included, so the record is 82+36+2=120
    // bytes.
    QTest::newRow("comment holding a marker line's text")
        << record() + lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401.5",
                             "0.83", "\"Home\"", "\"MyISP\"", markerInComment})
        << QStringList{u"0"_qs + tenLines,
                       u"101+120 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|"_qs +
                           QString::fromLatin1(markerInComment.mid(1, 34)) + u"|34"_qs};
    // The three mark bytes count into the first record, which starts at 0 with length 104; the
    // second starts at 104.
    QTest::newRow("byte-order mark")
        << "\xEF\xBB\xBF" + record() + record()
        << QStringList{u"0+104 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|called twice|12"_qs,
                       u"104"_qs + tenLines};
    // Six junk bytes put the first record at 6, and it ends at 107. The 11 bytes of "more junk"
    // and the lone 13-byte marker line at 118 aren't taken as a record start, so the next record
    // is expected at 131.
    QTest::newRow("text before, between and after records")
        << "junk\r\n" + record() + "more junk\r\n\"LINKTALLY\"\r\n" + record() + "tail"
        << QStringList{u"6"_qs + tenLines, u"131"_qs + tenLines};
    const QByteArray longComment(300 * 1024, 'x'); // longer than a block the reader reads
    // The 307200 comment bytes plus their two quotes and line end, plus the other 85 bytes, make
    // 307289, so the third record starts at 101+307289=307390.
    QTest::newRow("comment longer than a read block")
        << record() + record("0", '"' + longComment + '"') + record()
        << QStringList{u"0"_qs + tenLines,
                       u"101+307289 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|"_qs +
                           QString::fromLatin1(longComment) + u"|307200"_qs,
                       u"307390"_qs + tenLines};
    // Comments of every kind, plain ASCII ones side by side in shared memory.
    const QList<std::pair<QByteArray, QString>> comments = {
        {"", QString()},
        {"called twice", u"called twice"_qs},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00e9 \u20ac"_qs},
        {"caf\xE9 \x80", u"caf\u00e9 \u20ac"_qs},
        {"0123456789abcdef\xC3\xA9", u"0123456789abcdef\u00e9"_qs},
        {QByteArray(5000, 'c'), QString(5000, u'c')},
        {"called twice", u"called twice"_qs}};
    // Both spellings of "café €" are expected to read as the same text. The empty comment reads as
    // a null QString of length 0, and "called twice" comes again after the long one.
    QByteArray commented;
    QStringList commentsRead;
    for (const auto& [bytes, text] : comments) {
        const QByteArray next = record("0", '"' + bytes + '"');
        // The offset comes from the bytes gathered so far and the length from the record just
        // built, which is why the record is appended only afterwards.
        commentsRead << QStringLiteral("%1+%2 ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP|%3|%4")
                            .arg(commented.size())
                            .arg(next.size())
                            .arg(text)
                            .arg(text.size());
        commented += next;
    }
    QTest::newRow("comments of every kind") << commented << commentsRead;
    // Heads that differ from linktally's own form read as the lines say.
    const QList<QList<QByteArray>> heads = {
        {"LINKTALLY", "#2000-03-15#", "#14:05:09#", "#14:45:10#"},
        {"\"LINKTALLY\"", "\"2000-03-15\"", "#14:05:09#", "#14:45:10#"},
        {"\"LINKTALLY\"", "2000-03-15", " #14:05:09#", "#14:45:10# "},
        {"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "\"14:45:10\""},
        {"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09", "#14:45:10#"},
        {"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#"}};
    QByteArray headed;
    QStringList headedRead;
    // Each head is followed by the same six lines ending in an empty comment, and every form is
    // expected to give the same day, times and "ok" as the plain one.
    for (const QList<QByteArray>& head : heads) {
        const QByteArray next =
            lines(head + QList<QByteArray>{"2401.5", "0.83", "\"Home\"", "\"MyISP\"", "0", "\"\""});
        headedRead << QString::number(headed.size()) + u'+' + QString::number(next.size()) +
                          u" ok 36600 50709 53110 2401.5 0.83 0 Home|MyISP||0"_qs;
        headed += next;
    }
    QTest::newRow("heads in other forms") << headed << headedRead;
    // Names that differ in one byte only, at each place of each length.
    QByteArray named;
    QStringList namesRead;
    // An at of -1 leaves the name all 'n', so each length also includes the unchanged name. Each
    // name serves as both profile and connection.
    for (int length : {0, 1, 3, 4, 7, 8, 9, 16, 17, 40}) {
        for (int at = -1; at < length; ++at) {
            QByteArray name(length, 'n');
            if (at >= 0)
                name[at] = 'd';
            const QByteArray next =
                lines({"\"LINKTALLY\"", "#2000-03-15#", "#14:05:09#", "#14:45:10#", "2401.5",
                       "0.83", '"' + name + '"', '"' + name + '"', "0", "\"\""});
            namesRead << QStringLiteral("%1+%2 ok 36600 50709 53110 2401.5 0.83 0 %3|%3||0")
                             .arg(named.size())
                             .arg(next.size())
                             .arg(QString::fromLatin1(name));
            named += next;
        }
    }
    QTest::newRow("names alike") << named << namesRead;
    // The impossible date reads as none ("-"), the hour 24 as a start time of 0, "1e3" as a
    // duration of 1000 and "abc" as a cost of 0. The record is "bad" yet keeps its 85 bytes, so
    // the next one starts at 85.
    QTest::newRow("damaged items")
        << lines({"\"LINKTALLY\"", "#2000-02-30#", "#24:00:00#", "#14:45:10#", "1e3", "abc",
                  "\"Home\"", "\"MyISP\"", "0", "\"\""}) +
               record()
        << QStringList{u"0+85 bad - 0 53110 1000 0 0 Home|MyISP||0"_qs, u"85"_qs + tenLines};
}

// Whatever the blocks the device hands out, and whether the file is read
// whole or in two parts split at a marker, the records read are the same.
void TestLogReader::readsAlikeInAnyBlocks() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    // A chunk one past the file's size lets the whole file come in one read, and that result is
    // the yardstick for every smaller chunk. Only the first records are checked against the
    // expected list; the rest are only compared between reads.
    const QStringList whole = readPart(file, file.size() + 1, 0, -1);
    QCOMPARE(whole.mid(0, expected.size()), expected);
    // Chunks run from 1 byte to just over 64 KiB, odd sizes among them, so block edges land at
    // different places in the records.
    for (qint64 chunk : {1, 7, 50, 100, 160, 4096, 65536 + 13}) {
        QCOMPARE(readPart(file, chunk, 0, -1), whole);
        TrickleBuffer device(file, chunk);
        // Finds a marker after the middle of the file. The two parts read apart must join into the
        // whole read, and a split of 0 or less is skipped.
        const qint64 split = LogReader::markerAfter(device, file.size() / 2);
        if (split > 0)
            QCOMPARE(readPart(file, chunk, 0, split) + readPart(file, chunk, split, -1), whole);
    }
}

// The reader shares each name and packs comments together; once it is gone
// an entry's texts are its own, as any QString copied alone would be.
void TestLogReader::entriesAloneOwnTheirTextsOnceRead() {
    QList<LogEntry> entries;
    {
        // The file, its device and the reader live only in this block, so none of them exists when
        // the entries' texts are checked.
        const QByteArray file = records(3000);
        TrickleBuffer device(file, file.size());
        LogReader reader(device);
        LogEntry entry;
        LogReader::Record record;
        while (reader.next(entry, record)) {
            entries << entry;
            entry = LogEntry();
        }
    }
    // Copying the first entry and clearing the list leaves kept's strings held by kept alone.
    // isDetached is therefore true only if nothing else, such as a block shared with other
    // entries' texts, still refers to them.
    LogEntry kept = entries.first();
    entries.clear();
    QCOMPARE(kept.comments, u"called twice"_qs);
    QVERIFY(kept.profile.isDetached());
    QVERIFY(kept.connectionName.isDetached());
    QVERIFY(kept.comments.isDetached());
}

QTEST_GUILESS_MAIN(TestLogReader)
#include "tst_logreader.moc"
