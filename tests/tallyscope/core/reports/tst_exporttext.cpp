// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "ExportText.h"
#include "LocaleGuard.h"
#include "LogFormat.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"
#include "Translations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <cmath>

using ExportText::Delimiter;
using ExportText::Layout;
using ReportsFixture::Row;

namespace {

// The names differ in width (Default/Work, MyISP/LongerISP), so the human layout must pad them.
// The second entry runs 30 seconds from 09:00:00 and has an empty comment. Together the entries
// make 2431 seconds (00:40:31) and a cost of 123.956, shown as $123.96.
const QList<Row> kRows = {
    {QDate(2000, 3, 15), 2401, 123.456, "Default", "MyISP", false, "called twice"},
    {QDate(2000, 3, 16), 30, 0.5, "Work", "LongerISP", false, "", QTime(9, 0, 0), QTime(9, 0, 30)},
};

// On failure the text "failed" comes back instead, so a comparison shows the failure rather than a
// plain empty result.
QByteArray exported(const LogView& view, const ExportText::Options& options) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return ExportText::write(view, options, buffer) ? buffer.data() : QByteArray("failed");
}

ExportText::Options options(Layout layout, bool totals, bool comments,
                            Delimiter delimiter = Delimiter::Comma) {
    return {layout, totals, comments, delimiter};
}

// Like exported, but passes a helper-thread count and an empty progress callback;
// threadsMakeTheSameBytes uses 0 as the export made on the caller's thread alone.
QByteArray exportedWithHelpers(const LogView& view, const ExportText::Options& options,
                               int helpers) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return ExportText::write(view, options, buffer, {}, helpers) ? buffer.data()
                                                                 : QByteArray("failed");
}

// A log of `count` entries, each day's differing from the day before's in
// every field the export shows: names and comments beyond ASCII, failed
// dials, huge and negative costs, times not on a whole second, and now and
// then a record whose date can't be read.
bool writeVariedLog(const QString& path, int count) {
    const QStringList profiles = {"Default", "Work", "\u00dcber", "W,ork", ""};
    const QStringList connections = {"MyISP", "LongerISP", "My\tISP", "\u65e5\u672c"};
    const QStringList comments = {
        "", "called twice", "a, b\tc", "\u00e9t\u00e9 \"", "line one\r\nline two", "\U0001F4B0"};
    QByteArray bytes;
    for (int n = 0; n < count; ++n) {
        // Every 997th entry, the first among them, is a raw record whose date "#2000-13-45#" can't
        // be read.
        if (n % 997 == 0) {
            bytes += "\"LINKTALLY\"\r\n#2000-13-45#\r\n#14:05:09#\r\n#14:45:10#\r\n999\r\n"
                     "9.99\r\n\"Work\"\r\n\"MyISP\"\r\n1\r\n\"\"\r\n";
            continue;
        }
        LogEntry e;
        // Seven entries fall on each day and starts step 37 seconds round the clock. An entry ends
        // 0.1234567 of a day later when n is a multiple of 5, else n%3600 seconds later.
        e.dateStarted = DayNumber::fromDate(QDate(2000, 1, 1).addDays(n / 7));
        e.timeStarted = DayNumber::fromTime(QTime(0, 0).addSecs(n * 37 % 86400));
        e.timeFinished = e.timeStarted + (n % 5 == 0 ? 0.1234567 : n % 3600 / 86400.0);
        e.duration = n % 3600 + (n % 11 == 0 ? 0.5 : 0);
        // Multiples of 13 cost a small negative amount (n=26 gives -0.104), other multiples of 17
        // a huge one (n=17 gives 1.7e10), and the rest 0.137 per n. Because 13 is tested first,
        // n=221 is negative.
        e.cost = n % 13 == 0 ? -0.004 * n : n % 17 == 0 ? 1e9 * n : n * 0.137;
        // The lists hold 5, 4 and 6 items and failed comes every 9th entry, so neighbouring
        // entries differ in each field.
        e.profile = profiles[n % profiles.size()];
        e.connectionName = connections[n % connections.size()];
        e.failed = n % 9 == 0;
        e.comments = comments[n % comments.size()];
        bytes += LogFormat::record(e);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A varied log long enough to be made on several threads, every entry shown.
struct LongShownLog {
    // written is declared first, so the 40000-entry file exists before log opens it; view is
    // declared after log, which it is bound to.
    LongShownLog(const QString& path, const QString& symbol, LogOrder order)
        : written(writeVariedLog(path, 40000))
        , log(path)
        , view(log, symbol) {
        view.displayLog(LogFilter(), order);
    }
    bool written;
    LinktallyLog log;
    LogView view;
};

} // namespace

// Lets Options be a column of QTest data and be fetched with QFETCH.
Q_DECLARE_METATYPE(ExportText::Options)

class TestExportText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs init before and cleanup after each test function, so every test writes into a
    // temporary folder of its own.
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void bytes_data();
    void bytes();
    void noEntriesShown_data();
    void noEntriesShown();
    void listOrder();
    void everyKindOfEntryKeepsItsBytes_data();
    void everyKindOfEntryKeepsItsBytes();
    void humanCostIsPaddedByCharacters_data();
    void humanCostIsPaddedByCharacters();
    void failedWriteKeepsTheOldFile();
    void writeFailingPartWayIsReported_data();
    void writeFailingPartWayIsReported();
    void threadsMakeTheSameBytes_data();
    void threadsMakeTheSameBytes();
    void stoppedLongExportLeavesNoFile();
    void fullDiskStopsTheThreads();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestExportText::bytes_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ExportText::Options>("options");
    QTest::addColumn<QByteArray>("expected");

    // Profiles pad to 7 characters and connections to 9, the widths of "Default" and "LongerISP".
    // The cost pads to 7 as well, so 0.5 with "$" shows as " $00.50".
    const QByteArray line1 =
        "15/03/2000 14:05:09 to 14:45:10(00:40:01) at a cost of $123.46 with profile Default "
        "using     MyISP";
    const QByteArray line2 =
        "16/03/2000 09:00:00 to 09:00:30(00:00:30) at a cost of  $00.50 with profile    Work "
        "using LongerISP";
    QTest::newRow("human, names padded to the widest")
        << "en_GB" << options(Layout::Human, false, false) << line1 + "\r\n" + line2 + "\r\n\r\n";
    QTest::newRow("human, comments only when not empty")
        << "en_GB" << options(Layout::Human, false, true)
        << line1 + " (called twice)\r\n" + line2 + "\r\n\r\n";
    QTest::newRow("human with totals")
        << "en_GB" << options(Layout::Human, true, false)
        << "Totals\r\n------\r\nTotal time: 00:40:31\r\nTotal cost: $123.96\r\n\r\nLog\r\n---\r\n" +
               line1 + "\r\n" + line2 + "\r\n\r\n";
    // The machine layout writes costs 6 wide, with " ," between fields. An empty comment still
    // gets its delimiter at the end of the line.
    QTest::newRow("comma with comments, the empty one too")
        << "en_GB" << options(Layout::Machine, false, true)
        << QByteArray(
               "15/03/2000 ,14:05:09 ,14:45:10 ,00:40:01 ,123.46 ,Default ,MyISP ,called twice\r\n"
               "16/03/2000 ,09:00:00 ,09:00:30 ,00:00:30 , 00.50 ,Work ,LongerISP ,\r\n\r\n");
    QTest::newRow("tab, totals ticked but never in this layout")
        << "en_GB" << options(Layout::Machine, true, false, Delimiter::Tab)
        << QByteArray("15/03/2000\t14:05:09\t14:45:10\t00:40:01\t123.46\tDefault\tMyISP\r\n"
                      "16/03/2000\t09:00:00\t09:00:30\t00:00:30\t 00.50\tWork\tLongerISP\r\n\r\n");
    // The delimited cost takes the user's decimal separator; money shown with
    // a currency symbol keeps its point.
    QTest::newRow("comma, German forms")
        << "de_DE" << options(Layout::Machine, false, false)
        << QByteArray("15.03.2000 ,14:05:09 ,14:45:10 ,00:40:01 ,123,46 ,Default ,MyISP\r\n"
                      "16.03.2000 ,09:00:00 ,09:00:30 ,00:00:30 , 00,50 ,Work ,LongerISP\r\n\r\n");
}

void TestExportText::bytes() {
    QFETCH(QString, locale);
    QFETCH(ExportText::Options, options);
    QFETCH(QByteArray, expected);
    const LocaleGuard guard(locale);
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows);
    QVERIFY(shown.written);
    const QString file = m_folder->file("export.txt");
    // save returns std::nullopt when the file was written.
    QCOMPARE(ExportText::save(file, shown.view, options), std::nullopt);
    QCOMPARE(ReportsFixture::readFile(file), expected);
}

void TestExportText::noEntriesShown_data() {
    QTest::addColumn<ExportText::Options>("options");
    QTest::addColumn<QByteArray>("expected");
    // With both rows hidden, only the closing line end is written. The exception is the totals
    // block, which shows zeros.
    QTest::newRow("human") << options(Layout::Human, false, true) << QByteArray("\r\n");
    QTest::newRow("human with totals")
        << options(Layout::Human, true, true)
        << QByteArray("Totals\r\n------\r\nTotal time: 00:00:00\r\nTotal cost: "
                      "$00.00\r\n\r\nLog\r\n---\r\n\r\n");
    QTest::newRow("machine") << options(Layout::Machine, true, true) << QByteArray("\r\n");
}

void TestExportText::noEntriesShown() {
    QFETCH(ExportText::Options, options);
    QFETCH(QByteArray, expected);
    const LocaleGuard guard(QStringLiteral("en_GB"));
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows);
    LogFilter none;
    // No entry has this connection, so the view shows none.
    none.connection = QStringLiteral("nowhere");
    shown.view.displayLog(none);
    QCOMPARE(exported(shown.view, options), expected);
}

// The entries come in the order of the list: newest first when it is.
void TestExportText::listOrder() {
    const LocaleGuard guard(QStringLiteral("en_GB"));
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows, LogOrder::NewestFirst);
    const QStringList lines =
        QString::fromUtf8(exported(shown.view, options(Layout::Machine, false, false)))
            .split("\r\n");
    QVERIFY(lines.value(0).startsWith("16/03/2000"));
    QVERIFY(lines.value(1).startsWith("15/03/2000"));
}

void TestExportText::everyKindOfEntryKeepsItsBytes_data() {
    QTest::addColumn<QString>("language"); // of the texts: empty for English
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ExportText::Options>("options");
    QTest::addColumn<QString>("golden");
    const QList<std::tuple<const char*, ExportText::Options, const char*>> layouts = {
        {"human", options(Layout::Human, false, true), "human"},
        {"human with totals", options(Layout::Human, true, false), "human-totals"},
        {"comma", options(Layout::Machine, false, true), "comma"},
        {"tab", options(Layout::Machine, false, true, Delimiter::Tab), "tab"},
    };
    // Two languages by two locales by four layouts make 16 rows. The golden file's name holds the
    // layout and the locale but not the language, so German texts must give the same bytes as
    // English ones.
    for (const char* language : {"", "de"})
        for (const char* locale : {"en_GB", "de_DE"})
            for (const auto& [name, layoutOptions, file] : layouts)
                QTest::addRow("%s, %s%s", locale, name, *language ? ", German texts" : "")
                    << QString::fromLatin1(language) << QString::fromLatin1(locale) << layoutOptions
                    << QStringLiteral("%1-%2.txt").arg(QLatin1String(file), QLatin1String(locale));
}

// The export of a log holding every kind of entry stays what it was, byte
// for byte: failed dials, a record without a date, comments holding the
// delimiters and line ends, names beyond ASCII, costs huge, tiny, negative
// and not a number, and a currency symbol that is a word. The program's
// language leaves it as it is: scripts read it.
void TestExportText::everyKindOfEntryKeepsItsBytes() {
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(ExportText::Options, options);
    QFETCH(QString, golden);
    const LocaleGuard guard(locale);
    // Restores English when the test leaves, after a failed check too, so later tests don't run
    // translated.
    const auto english = qScopeGuard([] { Translations::loadLanguage({}, QString()); });
    Translations::loadLanguage({"common", "tallyscope-core", "tallyscope"}, language);
    Translations::install();
    const QString logPath = m_folder->file("log.dat");
    QVERIFY(ReportsFixture::writeLog(
        logPath, {{QDate(2000, 3, 15), 2401, 123.456, "Default", "MyISP", false, "a, b\tc"},
                  {QDate(2000, 3, 15), 0, 0, "Work", "Über-ISP", true, "no answer"},
                  {QDate(1999, 12, 31), 86399, 1e9, "Default", "MyISP", false, "\u00e9t\u00e9 \""},
                  {QDate(2001, 1, 1), 1, -0.004, "W,ork", "My\tISP", false, ""},
                  {QDate(2001, 1, 2), 59, std::nan(""), "Default", "MyISP", true, "x"},
                  {QDate(2001, 1, 3), 3600.5, 1e-7, "Default", "MyISP", false, ""}}));
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::Append));
    // Appends by hand, after the six rows, a record whose date "#2000-13-45#" can't be read.
    file.write(
        "\"LINKTALLY\"\r\n#2000-13-45#\r\n#14:05:09#\r\n#14:45:10#\r\n999\r\n9.99\r\n\"Work\"\r\n"
        "\"MyISP\"\r\n1\r\n\"\"\r\n");
    file.close();
    LinktallyLog log(logPath);
    // After loading, entry 1's comment is set to hold CR LF, a lone LF, a comma and a tab at once.
    log.setComments(1, QStringLiteral("line one\r\nline two\nand, a tab\t"));
    LogView view(log, QStringLiteral("CHF "));
    view.displayLog(LogFilter(), LogOrder::OldestFirst);

    const QString exported = m_folder->file("export.txt");
    QCOMPARE(ExportText::save(exported, view, options), std::nullopt);
    QCOMPARE(ReportsFixture::readFile(exported),
             ReportsFixture::readFile(QFINDTESTDATA("exports/" + golden)));
}

void TestExportText::humanCostIsPaddedByCharacters_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QByteArray>("costText");
    // Each cost is padded to 7 UTF-16 units. "€00.50" is 6 units, so one space comes before it.
    // The symbol outside the BMP is two units, so none does. With no symbol, two spaces come
    // before "00.50". "R," becomes "R." before "01.50". "$-12345.68" is 10 units and isn't cut.
    QTest::newRow("symbol beyond ASCII counts as one")
        << "\u20ac" << 0.5 << QByteArray(" \u20ac00.50");
    QTest::newRow("symbol outside the BMP counts as two") << "\U0001F4B0" << 0.5
                                                          << QByteArray("\U0001F4B0"
                                                                        "00.50");
    QTest::newRow("no symbol") << "" << 0.5 << QByteArray("  00.50");
    QTest::newRow("comma in the symbol becomes a point") << "R," << 1.5 << QByteArray("R.01.50");
    QTest::newRow("wider than the column") << "$" << -12345.678 << QByteArray("$-12345.68");
}

// The cost of the human layout is padded to 7 characters as the list counts
// them (UTF-16 units), not to 7 bytes.
void TestExportText::humanCostIsPaddedByCharacters() {
    QFETCH(QString, symbol);
    QFETCH(double, cost);
    QFETCH(QByteArray, costText);
    const LocaleGuard guard(QStringLiteral("en_GB"));
    const QString logPath = m_folder->file("log.dat");
    // A single row with only its date, duration and cost set.
    QVERIFY(ReportsFixture::writeLog(logPath, {{QDate(2000, 3, 15), 2401, cost}}));
    LinktallyLog log(logPath);
    LogView view(log, symbol);
    view.displayLog(LogFilter(), LogOrder::OldestFirst);
    QCOMPARE(exported(view, options(Layout::Human, false, false)),
             "15/03/2000 14:05:09 to 14:45:10(00:40:01) at a cost of " + costText +
                 " with profile Default using MyISP\r\n\r\n");
}

void TestExportText::failedWriteKeepsTheOldFile() {
    // A plain file holding "old", used as a folder name so that a path below it can't be made. It
    // is also the file a stopped export must leave alone.
    const QString blocker = m_folder->file("not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    const LocaleGuard guard(QStringLiteral("en_GB"));
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows);
    const ExportText::Options human = options(Layout::Human, true, true);
    QVERIFY(ExportText::save(blocker + "/export.txt", shown.view, human).has_value());
    QVERIFY(QDir(m_folder->path()).mkdir("folder"));
    // A folder standing where the file should go fails too.
    QVERIFY(ExportText::save(m_folder->file("folder"), shown.view, human).has_value());
    // Stopped halfway: the old file stays, no error text to show.
    const auto stopHalfway = [](qsizetype written, qsizetype total) { return written < total; };
    // stopHalfway goes on while written < total, so it says stop only at the last question. save
    // then gives an empty string, neither nullopt nor an error text.
    QCOMPARE(ExportText::save(blocker, shown.view, human, stopHalfway), QString());
    QCOMPARE(ExportText::save(m_folder->file("new.txt"), shown.view, human, stopHalfway),
             QString());
    QCOMPARE(ReportsFixture::readFile(blocker), QByteArray("old"));
    QCOMPARE(QDir(m_folder->path()).entryList({"*.writing-*", "new.txt"}, QDir::AllEntries),
             QStringList()); // no temporary file left behind
}

void TestExportText::writeFailingPartWayIsReported_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("within the first block") << 10;
    QTest::newRow("after many blocks") << 20000;
}

// A device that takes no more bytes (a full disk) fails the export with
// its reason, however many blocks were made before the failure was seen.
void TestExportText::writeFailingPartWayIsReported() {
    QFETCH(int, entries);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("/dev/full is not there to stand for a full disk");
    const LocaleGuard guard(QStringLiteral("en_GB"));
    QList<Row> rows;
    for (int n = 0; n < entries; ++n)
        rows.append(kRows[n % 2]);
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), rows);
    QVERIFY(shown.written);
    // watch always says go on, and lastAsked keeps the last count it was told.
    qsizetype lastAsked = 0;
    const auto watch = [&](qsizetype written, qsizetype) {
        lastAsked = written;
        return true;
    };
    // Every write to /dev/full fails as on a full disk.
    const std::optional<QString> error = ExportText::save(
        QStringLiteral("/dev/full"), shown.view, options(Layout::Machine, false, true), watch);
    QVERIFY(error.has_value());
    QVERIFY2(!error->isEmpty(), "a failed write must say why");
    QVERIFY(lastAsked < entries); // never told that every entry was written
}

void TestExportText::threadsMakeTheSameBytes_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ExportText::Options>("options");
    QTest::newRow("human with totals and comments")
        << "en_GB" << options(Layout::Human, true, true);
    QTest::newRow("comma with comments") << "en_GB" << options(Layout::Machine, false, true);
    QTest::newRow("tab, German forms")
        << "de_DE" << options(Layout::Machine, false, false, Delimiter::Tab);
    QTest::newRow("comma-separated values") << "en_GB" << options(Layout::Csv, false, true);
}

// A long export made on several threads is the one made on the caller's
// alone, byte for byte: the chunks come in their order, and each thread's
// own texts (days, names) make the same bytes.
void TestExportText::threadsMakeTheSameBytes() {
    QFETCH(QString, locale);
    QFETCH(ExportText::Options, options);
    const LocaleGuard guard(locale);
    const LongShownLog shown(m_folder->file("log.dat"), QStringLiteral("\u20ac"),
                             LogOrder::NewestFirst);
    const LogView& view = shown.view;
    // Requires most of the 40000 entries to be shown, so the export is long enough to be split
    // among threads.
    QVERIFY(shown.written && view.shownIndexes().size() > 39000);
    // The caller-thread export is the reference. It must hold line ends, so an empty result can't
    // pass the comparisons.
    const QByteArray alone = exportedWithHelpers(view, options, 0);
    QVERIFY(alone.contains("\r\n"));
    QCOMPARE(exportedWithHelpers(view, options, 1), alone);
    QCOMPARE(exportedWithHelpers(view, options, 3), alone);
    // As the program saves it: threads wherever the machine has the cores.
    const QString target = m_folder->file("export.txt");
    QCOMPARE(ExportText::save(target, view, options), std::nullopt);
    // A mismatch here fails without printing both large byte arrays.
    QVERIFY(ReportsFixture::readFile(target) == alone);
}

// Cancel in the middle of a long export: nothing of it is left, an older
// file keeps its bytes, and every question was asked on the caller's thread.
void TestExportText::stoppedLongExportLeavesNoFile() {
    const LocaleGuard guard(QStringLiteral("en_GB"));
    const LongShownLog shown(m_folder->file("log.dat"), QStringLiteral("$"), LogOrder::OldestFirst);
    QVERIFY(shown.written);
    const QString old = m_folder->file("old.txt");
    QFile file(old);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    QThread* const caller = QThread::currentThread();
    bool askedElsewhere = false;
    qsizetype lastAsked = 0;
    // Goes on until half the total has been written. Each call notes whether it came from a thread
    // other than the caller's and which count it was told.
    const auto stopHalfway = [&](qsizetype written, qsizetype total) {
        askedElsewhere = askedElsewhere || QThread::currentThread() != caller;
        lastAsked = written;
        return written < total / 2;
    };
    // Runs once over an existing file and once over a new name; both must give an empty string and
    // leave nothing of the export.
    for (const QString& target : {old, m_folder->file("new.txt")}) {
        QCOMPARE(ExportText::save(target, shown.view, options(Layout::Machine, false, true),
                                  stopHalfway),
                 QString());
        // With about 40000 entries, a stop at half puts the last count told between 20000 and
        // 30000, so the export didn't run far past the refusal.
        QVERIFY(lastAsked >= 20000 && lastAsked < 30000); // stopped at once
    }
    QVERIFY(!askedElsewhere);
    QCOMPARE(ReportsFixture::readFile(old), QByteArray("old"));
    QCOMPARE(QDir(m_folder->path()).entryList({"*.writing-*", "new.txt"}, QDir::AllEntries),
             QStringList());
}

// A full disk met while other threads still make lines fails the export
// with its reason; the threads end with it.
void TestExportText::fullDiskStopsTheThreads() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("/dev/full is not there to stand for a full disk");
    const LocaleGuard guard(QStringLiteral("en_GB"));
    const LongShownLog shown(m_folder->file("log.dat"), QStringLiteral("$"), LogOrder::OldestFirst);
    QVERIFY(shown.written);
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so each block reaches the device at once and the first one already fails rather
    // than waiting in a buffer.
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    qsizetype lastAsked = 0;
    const auto watch = [&](qsizetype written, qsizetype) {
        lastAsked = written;
        return true;
    };
    // Three helpers are still making lines when the first write fails. write must return false and
    // leave the reason in the device's errorString.
    QVERIFY(!ExportText::write(shown.view, options(Layout::Human, true, true), full, watch, 3));
    QVERIFY2(!full.errorString().isEmpty(), "a failed write must say why");
    QCOMPARE(lastAsked, 0); // the first block already failed
}

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
