// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "ExportTarget.h"
#include "LinktallyLog.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "TempDataFolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>

#include <cmath>
#include <future>
#include <numeric>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests LinktallyLog, which reads a log of ten-line or older nine-line records that each start
// with a marker line. It numbers entries from 1, totals cost and time, and saves by writing each
// entry back as LogFormat::record produces it. Helpers build records from items and turn an entry
// into one line of text, so a table can state what a file reads as. The tests cover tolerant
// parsing, large logs read in parts, lazy loading, deletion, progress callbacks, and saves that
// keep records appended under LogFileLock and refuse replaced or non-file logs. main also runs two
// child-process roles.
QByteArray lines(const QList<QByteArray>& items, const QByteArray& lineEnd = "\r\n") {
    QByteArray out;
    for (const QByteArray& item : items)
        out += item + lineEnd;
    return out;
}

// The first eight items of a record, up to the connection. With the defaults, one 2401-second dial
// costing 0.83 reads as kPlain; rows replace the date, cost, profile or duration.
QList<QByteArray> head(const QByteArray& date = "#2000-03-15#", const QByteArray& cost = "0.83",
                       const QByteArray& profile = "\"Default\"",
                       const QByteArray& duration = "2401") {
    return {"\"LINKTALLY\"", date, "#14:05:09#", "#14:45:10#",
            duration,        cost, profile,      "\"MyISP\""};
}

// Ten lines: the head, then the flag line, then the comment line.
QByteArray record10(const QByteArray& flag = "0", const QByteArray& comment = "\"\"") {
    return lines(head() + QList<QByteArray>{flag, comment});
}

// Nine lines: no flag line, so the comment follows the connection directly.
QByteArray record9(const QByteArray& comment) {
    return lines(head() + QList<QByteArray>{comment});
}

// One entry as a line of text, so a table can state what a file reads as.
QString describe(const LinktallyLog& log, qsizetype i) {
    const LogEntry& e = log.entry(i);
    // The whole part of dateStarted counts days from 30 December 1899, so day 0 is that date.
    const QDate start = QDate(1899, 12, 30).addDays(qint64(e.dateStarted));
    // Only the fractional part gives the time: 0.5 gives 43200000 ms, which is 12:00:00. Rounding
    // to whole milliseconds, instead of truncating, keeps a fraction that falls just short of a
    // second from losing that second.
    auto time = [](double day) {
        return QTime(0, 0)
            .addMSecs(qRound64((day - std::floor(day)) * 86400000.0))
            .toString(u"HH:mm:ss");
    };
    // Chained arg calls fill the lowest remaining markers, so the fields come out as: date or
    // no-date, start, finish, duration, cost, profile, connection, ok or failed, and the comment
    // in brackets.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 [%9]")
        .arg(e.hasDate ? start.toString(Qt::ISODate) : QStringLiteral("no-date"),
             time(e.timeStarted), time(e.timeFinished))
        .arg(e.duration)
        .arg(e.cost)
        .arg(e.profile, e.connectionName,
             e.failed ? QStringLiteral("failed") : QStringLiteral("ok"), e.comments);
}

QStringList describeAll(const LinktallyLog& log) {
    QStringList all;
    // Entries run from 1 to entryCount inclusive.
    for (qsizetype i = 1; i <= log.entryCount(); ++i)
        all << describe(log, i);
    return all;
}

// What head() with its defaults plus record10() reads as; rows derive their expected lines from it
// with replace.
const QString kPlain = QStringLiteral("2000-03-15 14:05:09 14:45:10 2401 0.83 Default MyISP ok []");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the written count with the size makes a short write fail the test, not just a
    // failed open.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entry n lasts n seconds and costs n/100, runs from 12:00 (0.5) to 15:00 (0.625), and falls on
// day 36600 + n mod 300. Its connection and comment carry n, so any lost or reordered entry shows
// up.
LogEntry numbered(int n) {
    LogEntry e;
    e.dateStarted = 36600 + n % 300;
    e.timeStarted = 0.5;
    e.timeFinished = 0.625;
    e.duration = n;
    e.cost = n / 100.0;
    e.profile = QStringLiteral("Appender");
    e.connectionName = QStringLiteral("Line %1").arg(n);
    e.comments = QStringLiteral("appended %1").arg(n);
    return e;
}

bool appendUnderLock(const QString& path, const QByteArray& bytes) {
    // The same LogFileLock the log takes is held around the append, so a concurrent save sees
    // either all of these bytes or none of them.
    const LogFileLock lock(path);
    if (!lock.isLocked())
        return false;
    // O_APPEND puts every write at the current end of the file, even after a save has replaced its
    // contents.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// The child process of saveKeepsRecordsAppendedMeanwhile: appends records
// the way linktally does, head and comment under separate locks.
int appendRecords(const QString& path, int first, int count) {
    for (int n = first; n < first + count; ++n) {
        const LogEntry e = numbered(n);
        if (!appendUnderLock(path, LogFormat::recordHead(e)))
            return 1;
        // The pause between head and comment widens the window in which a save finds a record
        // still waiting for its comment.
        QThread::usleep(200);
        if (!appendUnderLock(path, LogFormat::commentLine(e.comments)))
            return 1;
    }
    return 0;
}

// The child process of killedSaveLeavesNothingBehindAfterTheNextSave: a
// save that the file size limit ends part-way with SIGXFSZ, as a kill would.
int saveWithFileLimit(const QString& path, rlim_t limit) {
    LinktallyLog log(path);
    // No entries means the file wasn't read. Returning 1 is a normal exit, so the parent's
    // CrashExit check fails.
    if (log.entryCount() == 0)
        return 1;
    log.setComments(1, QStringLiteral("edited"));
    // The limit is set after loading so only the save's writes run into it. A write past
    // RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
    const struct rlimit fileLimit = {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileLimit) != 0)
        return 1;
    // Reaching this return means the save ran to completion without the signal, which the parent
    // counts as a failure.
    return log.saveEntries() ? 2 : 0;
}

} // namespace

class TestLinktallyLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void reading_data();
    void reading();
    void datesAndTimesAreWrittenAsQtWritesThem();
    void timeItems_data();
    void timeItems();
    void largeLogReadsAsOne();
    void missingFileIsEmpty();
    void loadsLazilyFromTheDataFolder();
    void outOfRangeGetThrows();
    void saveWithoutEditsWritesTenLineRecords();
    void saveWritesBackWhatWasRead_data();
    void saveWritesBackWhatWasRead();
    void deleting_data();
    void deleting();
    void deletingInALogReadInParts();
    void commentEditIsSavedInItsRecordOnly();
    void recordAwaitingItsCommentSurvivesASave();
    void saveKeepsRecordsAppendedMeanwhile();
    void saveTellsItsProgress_data();
    void saveTellsItsProgress();
    void loadTellsItsProgress_data();
    void loadTellsItsProgress();
    void replacedFileIsNotOverwritten();
    void logThatIsNotAFileIsRefused_data();
    void logThatIsNotAFileIsRefused();
    void killedSaveLeavesNothingBehindAfterTheNextSave();

private:
    QString logPath() const { return m_folder->file(QStringLiteral("log.dat")); }
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestLinktallyLog::reading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<double>("totalCost");
    QTest::addColumn<double>("totalTime");

    QTest::newRow("ten-line record") << record10() << QStringList{kPlain} << 0.83 << 2401.0;
    // Lines before the first marker, even ones that look like record items, are skipped.
    QTest::newRow("garbage before the marker")
        << QByteArray("junk\r\n\r\n\"half\"\r\n#2000-01-01#\r\n12\r\n") + record10()
        << QStringList{kPlain} << 0.83 << 2401.0;
    // A marker with nothing after it adds no entry.
    QTest::newRow("file ends after a marker") << record10() + "\"LINKTALLY\"\r\n"
                                              << QStringList{kPlain} << 0.83 << 2401.0;
    // A marker followed directly by another marker adds no entry either.
    QTest::newRow("marker right after a marker")
        << QByteArray("\"LINKTALLY\"\r\n") + record10() << QStringList{kPlain} << 0.83 << 2401.0;
    // Totals: 3 × 0.83 = 2.49 and 3 × 2401 = 7203. A nine-line record counts as not failed.
    QTest::newRow("nine-line records")
        << record9("\"called twice\"") + record9("\"\"") + record10("1")
        << QStringList{QString(kPlain).replace("[]", "[called twice]"), kPlain,
                       QString(kPlain).replace(" ok ", " failed ")}
        << 2.49 << 7203.0;
    // Blanks around the flag are ignored, so " 1 " marks the entry failed.
    QTest::newRow("flag with blanks")
        << record10(" 1 ", "\"x\"") << QStringList{QString(kPlain).replace(" ok []", " failed [x]")}
        << 0.83 << 2401.0;
    // When the line after the connection is followed by a marker, it is taken as a nine-line
    // comment, whatever it holds. Here 10 and, in the next rows, "0" and 1 become comments, not
    // flags.
    QTest::newRow("10 is a comment")
        << record9("10") + record10() << QStringList{QString(kPlain).replace("[]", "[10]"), kPlain}
        << 1.66 << 4802.0;
    QTest::newRow("nine-line comment 0 before a record")
        << record9("\"0\"") + record10()
        << QStringList{QString(kPlain).replace("[]", "[0]"), kPlain} << 1.66 << 4802.0;
    QTest::newRow("nine-line comment 1 before a record")
        << record9("1") + record10() << QStringList{QString(kPlain).replace("[]", "[1]"), kPlain}
        << 1.66 << 4802.0;
    // A ten-line record that lacks its comment line reads the same way: its 0 becomes the comment,
    // and the entry stays not failed.
    QTest::newRow("missing comment line")
        << lines(head() + QList<QByteArray>{"0"}) + record10("1", "\"next\"")
        << QStringList{QString(kPlain).replace("[]", "[0]"),
                       QString(kPlain).replace(" ok []", " failed [next]")}
        << 1.66 << 4802.0;
    // Only the outer quotes are removed; quotes and commas inside stay exactly as written, with no
    // undoubling.
    QTest::newRow("quotes and commas in a comment")
        << record10("0", "\"he said \"hi\", twice, \"\"")
        << QStringList{QString(kPlain).replace("[]", "[he said \"hi\", twice, \"]")} << 0.83
        << 2401.0;
    // Bytes that are not valid UTF-8 are read as Windows-1252, while valid UTF-8 in the next row
    // is read as UTF-8, as the expected texts show.
    QTest::newRow("windows-1252 pound and euro")
        << lines(head("#2000-03-15#", "0.83", "\"\xA3 and \x80\"") +
                 QList<QByteArray>{"0", "\"caf\xE9\""})
        << QStringList{QString(kPlain)
                           .replace("Default", u"£ and €"_qs)
                           .replace("[]", u"[café]"_qs)}
        << 0.83 << 2401.0;
    QTest::newRow("utf-8 pound") << lines(head("#2000-03-15#", "0.83", "\"\xC2\xA3\"") +
                                          QList<QByteArray>{"0", "\"\""})
                                 << QStringList{QString(kPlain).replace("Default", u"£"_qs)} << 0.83
                                 << 2401.0;
    // Names that share a prefix or a length still read as themselves. Totals: 5 × 0.83 = 4.15 and
    // 5 × 2401 = 12005.
    QTest::newRow("names alike in their first bytes or their length")
        << lines(head("#2000-03-15#", "0.83", "\"Dial-up A\"")) + "0\r\n\"\"\r\n" +
               lines(head("#2000-03-15#", "0.83", "\"Dial-up B\"")) + "0\r\n\"\"\r\n" +
               lines(head("#2000-03-15#", "0.83", "\"Dial-up\"")) + "0\r\n\"\"\r\n" +
               lines(head("#2000-03-15#", "0.83", "\"Dial\"")) + "0\r\n\"\"\r\n" +
               lines(head("#2000-03-15#", "0.83", "\"Dial-up A\"")) + "0\r\n\"\"\r\n"
        << QStringList{QString(kPlain).replace("Default", "Dial-up A"),
                       QString(kPlain).replace("Default", "Dial-up B"),
                       QString(kPlain).replace("Default", "Dial-up"),
                       QString(kPlain).replace("Default", "Dial"),
                       QString(kPlain).replace("Default", "Dial-up A")}
        << 4.15 << 12005.0;
    QTest::newRow("LF-only lines")
        << lines(head() + QList<QByteArray>{"0", "\"lf\""}, "\n")
        << QStringList{QString(kPlain).replace("[]", "[lf]")} << 0.83 << 2401.0;
    // A last line with no line end is still read as the comment.
    QTest::newRow("no line end at the end")
        << record10().chopped(2) << QStringList{kPlain} << 0.83 << 2401.0;
    // A start item holding both date and time gives its time; ".25" reads as 0.25, and a
    // fractional duration is kept. A finish earlier than the start still counts in the totals.
    QTest::newRow("numbers without leading zero, date and time together")
        << lines({"\"LINKTALLY\"", "#2000-03-15#", "#2000-03-15 23:50:00#", "#00:20:00#", "1800.5",
                  ".25", "\"Default\"", "\"MyISP\"", "0", "\"\""})
        << QStringList{"2000-03-15 23:50:00 00:20:00 1800.5 0.25 Default MyISP ok []"} << 0.25
        << 1800.5;
    // A record cut after its duration keeps date, times and duration but has cost 0 and no names.
    // It isn't totalled, so the totals stay 0.83 and 2401.
    QTest::newRow("record cut short by the end of the file")
        << record10() + lines(head().mid(0, 5))
        << QStringList{kPlain, "2000-03-15 14:05:09 14:45:10 2401 0   ok []"} << 0.83 << 2401.0;
    // Cut after its start time, a record keeps date and start; finish, duration and cost stay 0.
    QTest::newRow("record cut short by the next marker")
        << lines(head().mid(0, 3)) + record10()
        << QStringList{"2000-03-15 14:05:09 00:00:00 0 0   ok []", kPlain} << 0.83 << 2401.0;
    // An unreadable cost shows as 0 and leaves the whole record out of both totals, its duration
    // too.
    QTest::newRow("unreadable cost kept but not totalled")
        << lines(head("#2000-03-15#", "lots") + QList<QByteArray>{"0", "\"\""}) + record10()
        << QStringList{QString(kPlain).replace("0.83", "0"), kPlain} << 0.83 << 2401.0;
    // A partial date sets hasDate false, so the entry shows no-date and stays out of the totals.
    QTest::newRow("record cut short in its date")
        << lines({"\"LINKTALLY\"", "#2000-0"}) + record10()
        << QStringList{"no-date 00:00:00 00:00:00 0 0   ok []", kPlain} << 0.83 << 2401.0;
    QTest::newRow("byte-order mark before the first record")
        << "\xEF\xBB\xBF" + record10() + record10("1")
        << QStringList{kPlain, QString(kPlain).replace(" ok ", " failed ")} << 1.66 << 4802.0;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << 0.0 << 0.0;
}

void TestLinktallyLog::reading() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(double, totalCost);
    QFETCH(double, totalTime);
    writeFile(logPath(), file);
    const LinktallyLog log(logPath());
    QCOMPARE(describeAll(log), entries);
    QCOMPARE(log.totalCost(), totalCost);
    QCOMPARE(log.totalTime(), totalTime);
}

// A time item is "hh:mm:ss" in range; anything else leaves the time at
// midnight and keeps the record out of the totals.
void TestLinktallyLog::timeItems_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("started");
    QTest::addColumn<bool>("totalled");

    QTest::newRow("first second") << QByteArray("00:00:00") << "00:00:00" << true;
    QTest::newRow("last second") << QByteArray("23:59:59") << "23:59:59" << true;
    QTest::newRow("with a date") << QByteArray("2000-03-15 09:08:07") << "09:08:07" << true;
    // Each field is checked against its range: hour 0–23, minute and second 0–59.
    QTest::newRow("hour 24") << QByteArray("24:00:00") << "00:00:00" << false;
    QTest::newRow("minute 60") << QByteArray("14:60:00") << "00:00:00" << false;
    QTest::newRow("second 60") << QByteArray("14:05:60") << "00:00:00" << false;
    QTest::newRow("letter") << QByteArray("14:05:0x") << "00:00:00" << false;
    // In ASCII, '/' sits just below '0' and ':' just above '9', so these two rows test the digit
    // check at both ends.
    QTest::newRow("byte below the digits") << QByteArray("1/:05:09") << "00:00:00" << false;
    QTest::newRow("colon for a digit") << QByteArray("14:0::09") << "00:00:00" << false;
    // A byte above 127 must not pass as a digit.
    QTest::newRow("high byte") << QByteArray("14:05:\xB9"
                                             "9")
                               << "00:00:00" << false;
    QTest::newRow("dots") << QByteArray("14.05.09") << "00:00:00" << false;
    // The colons must sit in positions 2 and 5; the right length alone isn't enough.
    QTest::newRow("digit for a colon") << QByteArray("1405:090") << "00:00:00" << false;
}

void TestLinktallyLog::timeItems() {
    QFETCH(QByteArray, item);
    QFETCH(QString, started);
    QFETCH(bool, totalled);
    writeFile(logPath(), lines({"\"LINKTALLY\"", "#2000-03-15#", "#" + item + "#", "#14:45:10#",
                                "2401", "0.83", "\"Default\"", "\"MyISP\"", "0", "\"\""}) +
                             record10());
    const LinktallyLog log(logPath());
    QCOMPARE(describeAll(log), (QStringList{QString(kPlain).replace("14:05:09", started), kPlain}));
    // A bad time keeps the first record out of the totals, leaving only the second record's 0.83.
    QCOMPARE(log.totalCost(), totalled ? 1.66 : 0.83);
}

// Large logs are read in parts split at a marker; the split must not
// change what is read, whatever lies around the middle of the file.
void TestLinktallyLog::largeLogReadsAsOne() {
    constexpr int kRecords = 60000; // well over the size read in parts
    // Each odd block holds skipped garbage, a nine-line record with comment "0", a record cut
    // after its finish time, and a bare marker that adds nothing, so it adds two entries.
    const QByteArray odd =
        "garbage\r\n" + record9("\"0\"") + lines(head().mid(0, 4)) + "\"LINKTALLY\"\r\n";
    QByteArray file;
    for (int n = 1; n <= kRecords; ++n) {
        // One odd block every 1000 records puts such blocks throughout the file, whichever marker
        // the split lands on.
        if (n % 1000 == 0)
            file += odd;
        file += LogFormat::record(numbered(n));
    }
    writeFile(logPath(), file);
    const LinktallyLog log(logPath());
    const int oddOnes = kRecords / 1000;
    // 60 odd blocks add 120 entries, for 60120 in all.
    QCOMPARE(log.entryCount(), kRecords + 2 * oddOnes);
    double time = 0;
    qsizetype i = 1;
    for (int n = 1; n <= kRecords; ++n) {
        if (n % 1000 == 0) {
            QCOMPARE(log.comments(i), QStringLiteral("0"));
            QCOMPARE(log.duration(i), 2401.0);
            QCOMPARE(log.dateStarted(i + 1),
                     log.dateStarted(i)); // the short record keeps what it has
            QCOMPARE(log.duration(i + 1), 0.0);
            i += 2;
            time += 2401; // the nine-line record; the short one is not totalled
        }
        QCOMPARE(log.duration(i), double(n));
        QCOMPARE(log.comments(i), numbered(n).comments);
        time += n;
        ++i;
    }
    QCOMPARE(log.totalTime(), time);
}

void TestLinktallyLog::missingFileIsEmpty() {
    // A missing file reads as no entries and zero totals, not as an error.
    const LinktallyLog log(logPath());
    QCOMPARE(log.entryCount(), 0);
    QCOMPARE(log.totalCost(), 0.0);
    QCOMPARE(log.totalTime(), 0.0);
}

void TestLinktallyLog::loadsLazilyFromTheDataFolder() {
    // With no path, the log is log.dat in the data folder set up by TempDataFolder.
    const LinktallyLog log;
    QCOMPARE(log.logPath(), logPath());
    writeFile(logPath(),
              record10() + record10()); // written after construction, before the first get
    // The first get reads the file as it is then; the next get below uses what was loaded.
    QCOMPARE(log.entryCount(), 2);
    writeFile(logPath(), record10());
    QCOMPARE(log.entryCount(), 2); // no reload
}

void TestLinktallyLog::outOfRangeGetThrows() {
    writeFile(logPath(), record10());
    LinktallyLog log(logPath());
    // Valid numbers are 1 to entryCount. 0 and entryCount + 1 throw std::out_of_range, for
    // setComments too, and the log stays usable afterwards.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, log.cost(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, log.comments(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, log.setComments(2, "x"));
    QCOMPARE(log.cost(1), 0.83);
}

void TestLinktallyLog::saveWithoutEditsWritesTenLineRecords() {
    // Junk, a nine-line record with quotes in its comment, LF-only lines with a padded flag and a
    // ".5" cost, and a plain record: every kind of input the save must normalise.
    const QByteArray file =
        "junk\r\n" + record9("\"old, \"quoted\"\"") +
        lines(head("#2000-03-16#", ".5", "\"\xA3\"") + QList<QByteArray>{" 1 ", "\"\""}, "\n") +
        record10("0", "\"c\"");
    writeFile(logPath(), file);
    QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther);
    LinktallyLog log(logPath());
    const QStringList before = describeAll(log);
    // nullopt means the save succeeded; on failure it holds an error text.
    QCOMPARE(log.saveEntries(), std::nullopt);

    QByteArray expected;
    for (qsizetype i = 1; i <= log.entryCount(); ++i)
        expected += LogFormat::record(log.entry(i));
    const QByteArray saved = readFile(logPath());
    QCOMPARE(saved, expected);
    // Three entries of ten CRLF lines each: the junk is gone, the nine-line record gains a flag
    // line, and the LF ends become CRLF.
    QCOMPARE(saved.count("\r\n"), 30);
    QCOMPARE(describeAll(LinktallyLog(logPath())), before);
    // The saved file ends up readable and writable by its owner only; the group and other read
    // bits set above don't carry over.
    QCOMPARE(QFile::permissions(logPath()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestLinktallyLog::saveWritesBackWhatWasRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // The byte-order mark is not written back.
    QTest::newRow("byte-order mark")
        << "\xEF\xBB\xBF" + record10() + record10("1") << record10() + record10("1");
    const QByteArray withTimes =
        lines({"\"LINKTALLY\"", "#2000-03-15 23:50:00#", "#2000-03-15 23:50:00#", "#2000-03-16#",
               "1800", "0.5", "\"Default\"", "\"MyISP\"", "0", "\"\""});
    // A start date that holds a time keeps it, and a finish time that holds only a date gets
    // 00:00:00 added.
    QTest::newRow("dates holding times, times holding dates")
        << withTimes << QByteArray(withTimes).replace("#2000-03-16#", "#2000-03-16 00:00:00#");
    const QByteArray lastMoment =
        lines(head("#9999-12-31 23:59:59#") + QList<QByteArray>{"0", "\"\""});
    QTest::newRow("the last moment of 9999") << lastMoment << lastMoment;
    // An unreadable date is written as ## with midnight times, zeros and empty names, so a reload
    // reads no-date again, not day 0.
    QTest::newRow("record cut short in its date")
        << lines({"\"LINKTALLY\"", "#2000-0"}) + record10()
        << lines({"\"LINKTALLY\"", "##", "#00:00:00#", "#00:00:00#", "0", "0", "\"\"", "\"\"", "0",
                  "\"\""}) +
               record10();
}

// A save writes every entry as it was read, so saving changes no value:
// the reader's date and time forms come back, and a date that could not
// be read stays unread rather than becoming 30 December 1899.
void TestLinktallyLog::saveWritesBackWhatWasRead() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    writeFile(logPath(), file);
    LinktallyLog log(logPath());
    const QStringList read = describeAll(log);
    QCOMPARE(log.saveEntries(), std::nullopt);
    QCOMPARE(readFile(logPath()), saved);
    const LinktallyLog reloaded(logPath());
    QCOMPARE(describeAll(reloaded), read);
    for (qsizetype i = 1; i <= log.entryCount(); ++i) {
        QCOMPARE(reloaded.dateStarted(i), log.dateStarted(i));
        QCOMPARE(reloaded.timeStarted(i), log.timeStarted(i));
        QCOMPARE(reloaded.timeFinished(i), log.timeFinished(i));
    }
}

void TestLinktallyLog::deleting_data() {
    QTest::addColumn<QList<qsizetype>>("doomed");
    QTest::addColumn<QList<int>>("left"); // durations, one per entry
    // Rows name positions before the call, in any order: 5 and 3 remove the original third and
    // fifth entries, not whatever is fifth after the first removal.
    QTest::newRow("rows 3 and 5 together") << QList<qsizetype>{5, 3} << QList<int>{1, 2, 4, 6};
    QTest::newRow("entry 2") << QList<qsizetype>{2} << QList<int>{1, 3, 4, 5, 6};
    // Rows outside 1..entryCount are ignored without an exception.
    QTest::newRow("out of range") << QList<qsizetype>{0, -1, 7} << QList<int>{1, 2, 3, 4, 5, 6};
    // Deleting every entry saves an empty file.
    QTest::newRow("every entry") << QList<qsizetype>{1, 2, 3, 4, 5, 6} << QList<int>{};
}

void TestLinktallyLog::deleting() {
    QFETCH(QList<qsizetype>, doomed);
    QFETCH(QList<int>, left);
    QByteArray file;
    for (int n = 1; n <= 6; ++n)
        file += LogFormat::record(numbered(n));
    writeFile(logPath(), file);

    LinktallyLog log(logPath());
    log.deleteEntries(doomed);
    QList<int> durations;
    for (qsizetype i = 1; i <= log.entryCount(); ++i)
        durations << int(log.duration(i));
    QCOMPARE(durations, left);
    double cost = 0, time = 0;
    // Entry n costs n/100 and lasts n seconds. For example, left 1, 2, 4, 6 totals 0.13 and 13.
    for (int n : left)
        cost += n / 100.0, time += n;
    QCOMPARE(log.totalTime(), time);
    QCOMPARE(log.totalCost(), cost);

    QCOMPARE(log.saveEntries(), std::nullopt);
    QCOMPARE(LinktallyLog(logPath()).entryCount(), left.size());
    if (left.isEmpty())
        QCOMPARE(readFile(logPath()), QByteArray());
}

// A large log is held in the parts it was read in; deleting walks them
// as one list, whichever parts the rows fall in, even emptying a part.
void TestLinktallyLog::deletingInALogReadInParts() {
    constexpr int kRecords = 60000; // well over the size read in parts
    QByteArray file;
    for (int n = 1; n <= kRecords; ++n)
        file += LogFormat::record(numbered(n));
    writeFile(logPath(), file);

    LinktallyLog log(logPath());
    QList<int> left;
    for (int n = 1; n <= kRecords; ++n)
        left << n;
    // `left` models the log. Each call's rows are matched against positions before that call, so
    // every number in one call refers to the same numbering.
    auto deleteRows = [&](const QList<qsizetype>& rows) {
        log.deleteEntries(rows);
        const QSet<qsizetype> doomed(rows.begin(), rows.end());
        QList<int> kept;
        for (qsizetype row = 1; row <= left.size(); ++row)
            if (!doomed.contains(row))
                kept << left.at(row - 1);
        left = kept;
    };
    // Both ends and a run around 30000. Row numbers in the next call refer to what is left after
    // this one.
    deleteRows({1, 29999, 30000, 30001, 30002, kRecords});
    deleteRows({100, 45000, 20000});
    // An empty list changes nothing.
    deleteRows({});
    QList<qsizetype> first40000(40000);
    std::iota(first40000.begin(), first40000.end(), 1);
    deleteRows(first40000); // more than the whole first part
    deleteRows({1});

    QCOMPARE(log.entryCount(), left.size());
    double time = 0;
    for (qsizetype i = 1; i <= log.entryCount(); ++i) {
        QCOMPARE(log.duration(i), double(left.at(i - 1)));
        time += left.at(i - 1);
    }
    QCOMPARE(log.totalTime(), time);
    // After the deletions the last valid number is left.size(), and one past it throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, log.duration(left.size() + 1));
    QCOMPARE(log.saveEntries(), std::nullopt);
    QCOMPARE(LinktallyLog(logPath()).entryCount(), left.size());
}

void TestLinktallyLog::commentEditIsSavedInItsRecordOnly() {
    writeFile(logPath(), record10() + record10("1") + record10());
    LinktallyLog log(logPath());
    log.setComments(2, QStringLiteral("new, \"text\""));
    QCOMPARE(log.saveEntries(), std::nullopt);
    // Split on LF, index 9 of each ten-line record (9, 19, 29) is its comment line, still ending
    // in CR.
    const QList<QByteArray> saved = readFile(logPath()).split('\n');
    QCOMPARE(saved.at(9), QByteArray("\"\"\r"));
    QCOMPARE(saved.at(19), QByteArray("\"new, \"text\"\"\r"));
    QCOMPARE(saved.at(29), QByteArray("\"\"\r"));
    const LinktallyLog again(logPath());
    QCOMPARE(again.comments(2), QStringLiteral("new, \"text\""));
    // Editing the comment keeps the failed flag that entry 2 was read with.
    QVERIFY(again.failed(2));
}

// linktally writes a record's head, then asks for the comment and appends
// it later; a save in between must leave the record for it to complete.
void TestLinktallyLog::recordAwaitingItsCommentSurvivesASave() {
    const LogEntry waiting = numbered(7);
    writeFile(logPath(), record10() + record10() + LogFormat::recordHead(waiting));
    LinktallyLog log(logPath());
    QCOMPARE(log.entryCount(), 3);
    // 2 × 2401 = 4802. The head-only record is an entry without counting toward the totals.
    QCOMPARE(log.totalTime(), 4802.0); // the short record is shown, not totalled
    // Deleting entry 1 makes the save rewrite the file. The head written last must still end it,
    // so the comment appended afterwards completes that record.
    log.deleteEntry(1);
    QCOMPARE(log.saveEntries(), std::nullopt);
    QVERIFY(appendUnderLock(logPath(), LogFormat::commentLine(waiting.comments)));

    const LinktallyLog again(logPath());
    QCOMPARE(again.entryCount(), 2);
    QCOMPARE(again.comments(2), waiting.comments);
    // Once complete, the record counts in the totals: 2401 + 7 seconds.
    QCOMPARE(again.totalTime(), 2401.0 + 7);
}

void TestLinktallyLog::saveKeepsRecordsAppendedMeanwhile() {
    QByteArray file;
    for (int n = 1; n <= 50; ++n)
        file += LogFormat::record(numbered(n));
    writeFile(logPath(), file);
    LinktallyLog log(logPath());
    QCOMPARE(log.entryCount(), 50);

    QProcess appender;
    // The child is this test binary in its --append-records role (see main): records 1000 to 1299.
    appender.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--append-records"), logPath(), QStringLiteral("1000"),
                    QStringLiteral("300")});
    QVERIFY(appender.waitForStarted());
    int saves = 0;
    // The test saves over and over while the child appends; waitForFinished(3) waits at most 3 ms
    // per pass.
    while (appender.state() != QProcess::NotRunning) {
        log.setComments(1, QStringLiteral("save %1").arg(++saves));
        QCOMPARE(log.saveEntries(), std::nullopt);
        appender.waitForFinished(3);
    }
    QCOMPARE(appender.exitCode(), 0);
    // A final save after the appender has finished, deleting entry 50, leaves 49 old entries plus
    // all 300 appended ones.
    log.deleteEntry(50);
    QCOMPARE(log.saveEntries(), std::nullopt);
    QVERIFY2(saves > 2, "the saves did not overlap the appends");

    const LinktallyLog again(logPath());
    QCOMPARE(again.entryCount(), 49 + 300);
    // Entry 1 holds the last save's comment, so no save was undone by a later one.
    QCOMPARE(again.comments(1), QStringLiteral("save %1").arg(saves));
    for (int k = 0; k < 300; ++k) {
        const LogEntry expected = numbered(1000 + k);
        // The appended records follow the 49 kept entries in order: numbered(1000 + k) becomes
        // entry 50 + k.
        QCOMPARE(again.duration(50 + k), expected.duration);
        QCOMPARE(again.connectionName(50 + k), expected.connectionName);
        QCOMPARE(again.comments(50 + k), expected.comments);
    }
}

void TestLinktallyLog::saveTellsItsProgress_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("appended");
    QTest::addColumn<bool>("waitingForComment");
    QTest::newRow("one block") << 3 << 0 << false;
    QTest::newRow("many blocks") << 40000 << 0 << false;
    // Records appended after the load but before the save must be kept and counted in the
    // progress.
    QTest::newRow("many blocks, records appended after the load") << 40000 << 20000 << false;
    // The head-only record at the end is left for its comment and must still be written.
    QTest::newRow("a record waiting for its comment") << 2 << 0 << true;
}

// The window shows a save's progress from these calls: written only grows,
// the total is never below it or 0, and the last call says the file is done.
void TestLinktallyLog::saveTellsItsProgress() {
    QFETCH(int, records);
    QFETCH(int, appended);
    QFETCH(bool, waitingForComment);
    QByteArray file;
    for (int n = 1; n <= records; ++n)
        file += LogFormat::record(numbered(n));
    if (waitingForComment)
        file += LogFormat::recordHead(numbered(0));
    writeFile(logPath(), file);
    LinktallyLog log(logPath());
    log.setComments(1, QStringLiteral("edited"));
    QByteArray later;
    for (int n = 1; n <= appended; ++n)
        later += LogFormat::record(numbered(100000 + n));
    // This runs even with nothing to append, in which case the write of zero bytes must still
    // succeed.
    QVERIFY(appendUnderLock(logPath(), later));

    QList<std::pair<qint64, qint64>> calls;
    QCOMPARE(log.saveEntries([&](qint64 written, qint64 total) {
        calls.append({written, total});
    }),
             std::nullopt);
    QVERIFY(!calls.isEmpty());
    qint64 before = 0;
    for (const auto& [written, total] : std::as_const(calls)) {
        // Strictly greater: each call reports new progress, never a repeat or a step back.
        QVERIFY2(written > before,
                 qPrintable(QStringLiteral("%1 after %2").arg(written).arg(before)));
        QVERIFY(total >= written);
        before = written;
    }
    // The last call's written count equals the size of the saved file.
    QCOMPARE(calls.last().first, QFileInfo(logPath()).size());
    QCOMPARE(calls.last().second, calls.last().first);
    // Every loaded, appended and waiting record reads back.
    QCOMPARE(LinktallyLog(logPath()).entryCount(), records + appended + int(waitingForComment));
}

void TestLinktallyLog::loadTellsItsProgress_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("leastCalls");
    QTest::newRow("small log, told once done") << 3 << 1;
    // Over 8 MB: read in two parts at once, each telling every few MB.
    QTest::newRow("log read in two parts") << 90000 << 2;
}

// The window shows a load's progress from these calls: read only grows, the
// total is the file's size, the last call says it was read whole, and all
// come on the thread that asked, as the window's progress expects.
void TestLinktallyLog::loadTellsItsProgress() {
    QFETCH(int, records);
    QFETCH(int, leastCalls);
    QByteArray file;
    for (int n = 1; n <= records; ++n)
        file += LogFormat::record(numbered(n));
    writeFile(logPath(), file);

    QList<std::pair<qint64, qint64>> calls;
    bool onAskingThread = true;
    const LinktallyLog log(logPath());
    log.load([&](qint64 read, qint64 total) {
        // thread() is the test object's thread, the one running the test and calling load.
        onAskingThread = onAskingThread && QThread::currentThread() == thread();
        calls.append({read, total});
    });
    QVERIFY(onAskingThread);
    QVERIFY2(calls.size() >= leastCalls, qPrintable(QString::number(calls.size())));
    qint64 before = 0;
    for (const auto& [read, total] : std::as_const(calls)) {
        QVERIFY2(read > before, qPrintable(QStringLiteral("%1 after %2").arg(read).arg(before)));
        // Every call reports the file's full size as its total.
        QCOMPARE(total, file.size());
        before = read;
    }
    // The last call reports the whole file as read.
    QCOMPARE(calls.last().first, file.size());
    QCOMPARE(log.entryCount(), records);
    const qsizetype told = calls.size();
    log.load([&](qint64 read, qint64 total) { calls.append({read, total}); });
    QCOMPARE(calls.size(), told); // loaded already: nothing more to tell
}

void TestLinktallyLog::replacedFileIsNotOverwritten() {
    writeFile(logPath(), record10() + record10());
    LinktallyLog log(logPath());
    QCOMPARE(log.entryCount(), 2);
    const QString other = logPath() + ".other";
    writeFile(other, record10("1"));
    // rename puts a different file at the same path after the load, as another program replacing
    // log.dat would.
    QVERIFY(::rename(QFile::encodeName(other).constData(),
                     QFile::encodeName(logPath()).constData()) == 0);
    log.deleteEntry(1);
    const auto error = log.saveEntries();
    QVERIFY(error.has_value());
    QVERIFY2(error->startsWith("Error # ") && error->endsWith(") saving log."), qPrintable(*error));
    // The replacement is left untouched: the save refused instead of writing the loaded entries
    // over it.
    QCOMPARE(readFile(logPath()), record10("1"));
}

void TestLinktallyLog::logThatIsNotAFileIsRefused_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << true << "a FIFO";
    QTest::newRow("link to a null device") << false << "a character device";
}

// A FIFO in place of log.dat would hold the load, and the log's lock, until
// some program wrote to it; a save would rename a file over it, or over the
// device a link leads to. The load reads nothing at once, the save refuses.
void TestLinktallyLog::logThatIsNotAFileIsRefused() {
    QFETCH(bool, fifo);
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(logPath());
    if (fifo)
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(testNullDevice(m_folder->path()), logPath()));
    const auto stillThere = [&] {
        return fifo ? ExportTarget::isFifo(logPath()) : ExportTarget::isNullDevice(logPath());
    };

    LinktallyLog log(logPath());
    // The load runs on another thread, so a blocking open of the FIFO can't hang the test itself.
    std::future<qsizetype> loading =
        std::async(std::launch::async, [&] { return log.entryCount(); });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A non-blocking open for writing lets a reader blocked in opening the FIFO go on, so the
        // thread can be joined before the test fails.
        const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK); // lets the load go on
        loading.wait();
        ::close(writer);
        QFAIL("the load waited for a writer of the FIFO");
    }
    // Neither kind holds records, so the log reads as empty.
    QCOMPARE(loading.get(), 0);
    // A fresh lock can be taken, so the load did not keep its lock.
    QVERIFY(LogFileLock(logPath(), 0).isLocked());

    const auto error = log.saveEntries();
    QVERIFY(error.has_value());
    QVERIFY2(error->contains("log.dat is " + kind + ", not a file") &&
                 error->endsWith(") saving log."),
             qPrintable(*error));
    // The FIFO or the device is still in place, so no file was renamed over it.
    QVERIFY(stillThere());
}

// A save killed part-way leaves log.dat as it was and its temporary file
// beside it; the next save removes that, and only that.
void TestLinktallyLog::killedSaveLeavesNothingBehindAfterTheNextSave() {
    QByteArray before;
    for (int n = 1; n <= 2000; ++n)
        before += LogFormat::record(numbered(n));
    writeFile(logPath(), before);
    // Names that only resemble the save's temporary file (another suffix, an empty suffix, another
    // log's name) must survive the cleanup.
    const QStringList others = {"log.dat.backup", "log.dat.writing-1234567", "log.dat.writing-",
                                "other.dat.writing-AbC123"};
    for (const QString& name : others)
        writeFile(m_folder->file(name), "not the viewer's");

    QProcess saver;
    // 2000 records need more than 20000 bytes, so the rewrite in the child hits the limit
    // part-way.
    saver.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--save-with-file-limit"), logPath(), QStringLiteral("20000")});
    QVERIFY(saver.waitForFinished(30000));
    // CrashExit shows the child was ended by SIGXFSZ, not by returning.
    QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(logPath()), before);
    const QDir folder(m_folder->path());
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    // log.dat, its lock, the four look-alikes and one leftover temporary file.
    QCOMPARE(names.size(), 2 + others.size() + 1); // log.dat, its lock, the others and a leftover

    LinktallyLog log(logPath());
    log.setComments(2, QStringLiteral("saved"));
    QCOMPARE(log.saveEntries(), std::nullopt);
    QCOMPARE(LinktallyLog(logPath()).comments(2), QStringLiteral("saved"));
    names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = others + QStringList{"log.dat", "log.dat.lock"};
    expected.sort();
    // Only the leftover is gone; log.dat.lock and all four look-alikes remain.
    QCOMPARE(names, expected);
}

// The save's date and time items over the whole range a day number can
// hold, from the year 100 to the last second of 9999, with and without a
// time of day: the forms QDate and QTime write.
void TestLinktallyLog::datesAndTimesAreWrittenAsQtWritesThem() {
    const auto qtItem = [](double day, bool withDate, bool withTime) {
        QStringList parts;
        if (withDate)
            parts << DayNumber::toDate(day).toString(QStringLiteral("yyyy-MM-dd"));
        if (withTime)
            parts << DayNumber::toTime(day).toString(QStringLiteral("HH:mm:ss"));
        return QByteArray('#' + parts.join(u' ').toLatin1() + '#');
    };
    // A step that is not a whole number puts the sampled days at varied times of day across the
    // whole range.
    for (double day = -657434; day < 2958466; day += 997.318) {
        // A whole day has no time of day, so dateItem leaves the time out; a fractional day gets
        // HH:mm:ss added.
        const bool timeOfDay = day != std::floor(day);
        QCOMPARE(LogFormat::dateItem(std::floor(day)), qtItem(day, true, false));
        QCOMPARE(LogFormat::dateItem(day), qtItem(day, true, timeOfDay));
        QCOMPARE(LogFormat::timeItem(day - std::floor(day)), qtItem(day, false, true));
        QCOMPARE(LogFormat::timeItem(day), qtItem(day, true, true));
    }
    // A fraction just under the next day must match what QDate and QTime give at the top of the
    // range.
    QCOMPARE(LogFormat::dateItem(2958465.99999999), qtItem(2958465.99999999, true, true));
    // A day number far outside the range gives the empty item ##.
    QCOMPARE(LogFormat::dateItem(-1e9), QByteArray("##"));
}

int main(int argc, char** argv) {
    // With these arguments the binary acts as the child process of a test and exits with its
    // result, before any QCoreApplication is made or any test runs.
    if (argc == 5 && QByteArray(argv[1]) == "--append-records")
        return appendRecords(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc == 4 && QByteArray(argv[1]) == "--save-with-file-limit")
        return saveWithFileLimit(QString::fromLocal8Bit(argv[2]), rlim_t(atoll(argv[3])));
    QCoreApplication app(argc, argv);
    TestLinktallyLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linktallylog.moc"
