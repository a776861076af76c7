// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryValues.h"
#include "TallyscopeRun.h"
#include "TempDataFolder.h"
#include "ViewerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the command-line program as a child process over a fixed log in a temporary data folder,
// then checks its --report summaries (text table, JSON, CSV) and its --export output. Each init
// writes kLog into log.dat and skips when python3 is absent, because readCsv passes CSV text to
// python3's csv module in strict mode and reads the records back as JSON. Table-driven tests
// compare every form with the same expected JSON rows. Others check exit codes and stderr, a
// failed write to /dev/full, and that switching texts to German under a German locale changes
// stderr but leaves stdout byte-identical to English.
QByteArray lines(const QList<QByteArray>& items) {
    QByteArray out;
    for (const QByteArray& item : items)
        out += item + "\r\n";
    return out;
}

// One record as linktally writes it; without a flag, the older nine lines.
QByteArray record(const QByteArray& date, const QByteArray& duration, const QByteArray& cost,
                  const QByteArray& profile, const QByteArray& connection, const QByteArray& flag,
                  const QByteArray& comment = "") {
    // The items come in file order: marker, date, start, finish, duration, cost, quoted profile,
    // quoted connection. A non-empty flag goes between the connection and the comment, so flag ""
    // gives a nine-line record and "0" gives ten.
    QList<QByteArray> items = {
        "\"LINKTALLY\"",     "#" + date + "#",      "#14:05:09#", "#14:45:10#", duration, cost,
        '"' + profile + '"', '"' + connection + '"'};
    if (!flag.isEmpty())
        items << flag;
    return lines(items << '"' + comment + '"');
}

// Three months of two profiles, with failed dials, nine-line records, a
// connection name and a comment that need quoting in CSV, and a record
// whose date can't be read. 2024-01-15 and 2024-03-04 are Mondays.
const QByteArray kLog =
    record("2024-01-15", "600", "1.5", "Home", "MyISP", "0", "first") +
    record("2024-01-15", "60", "0", "Home", "MyISP", "1") +
    record("2024-01-31", "1200", "2.25", "Work", "Office, \"main\"", "", "late, \"very\" late") +
    record("2024-02-29", "3600", "0.1", "Home", "MyISP", "", "leap") +
    record("2024-02-29", "0", "0", "Work", "Office, \"main\"", "1") +
    record("2024-03-04", "30", "0.3", "Work", "Other", "0") +
    record("not a date", "999", "9", "Home", "MyISP", "0");

// These keys must equal the CSV header names, because forms() looks up each expected value by the
// header cell of its column.
QJsonObject row(const QString& period, int dials, int failed, double seconds, double cost) {
    return {{"period", period},
            {"dials", dials},
            {"failed", failed},
            {"seconds", seconds},
            {"cost", cost}};
}

// The records of a CSV text as python3's csv module reads them; nothing
// when python3 is missing or refuses the text.
std::optional<QList<QStringList>> readCsv(const QByteArray& text) {
    QProcess python;
    python.start("python3",
                 {"-c", "import csv, io, json, sys\n"
                        "text = sys.stdin.buffer.read().decode('utf-8')\n"
                        "rows = list(csv.reader(io.StringIO(text, newline=''), strict=True))\n"
                        "print(json.dumps(rows))\n"});
    // If python3 can't start, the result is nullopt rather than an empty list, so the caller's
    // QVERIFY(records) fails.
    if (!python.waitForStarted())
        return std::nullopt;
    // The write channel is closed after the text so the script's stdin read sees end of input;
    // otherwise waitForFinished would time out and the result would be nullopt.
    python.write(text);
    python.closeWriteChannel();
    if (!python.waitForFinished() || python.exitCode() != 0)
        return std::nullopt;
    QList<QStringList> rows;
    // Each element of the JSON array is one CSV record and toStringList turns its cells into
    // strings. Output that isn't JSON parses to a null document, whose array is empty.
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        rows << record.toVariant().toStringList();
    return rows;
}

// A run with German dates and numbers, and its texts in `language`.
Run withTextsIn(const QByteArray& language, const QStringList& arguments) {
    const QByteArray before = qgetenv("LANGUAGE");
    // LANGUAGE is set only around this run so the child inherits it, then put back so later runs
    // get the earlier value. The locale argument stays German for both languages.
    qputenv("LANGUAGE", language);
    Run run = tallyscope(arguments, nullptr, "de_DE.UTF-8");
    qputenv("LANGUAGE", before);
    return run;
}

// Every line ends with CR LF.
bool crlfLines(const QByteArray& text) {
    // Counting CRLF pairs against every LF byte catches a bare LF, and endsWith catches an
    // unterminated last line. For example "a\r\nb\n" has one CRLF but two LFs, so it fails.
    return text.endsWith("\r\n") && text.count("\r\n") == text.count('\n');
}

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_folder.reset(); }

    void forms_data();
    void forms();
    void tableHasTotalsAndTheMonthsProjection_data();
    void tableHasTotalsAndTheMonthsProjection();
    void errors_data();
    void errors();
    void fullOutputFails_data();
    void fullOutputFails();
    void csvExportReadsBack_data();
    void csvExportReadsBack();
    void whatScriptsReadIsTheSameInGerman_data();
    void whatScriptsReadIsTheSameInGerman();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestReportCommand::init() {
    m_folder = std::make_unique<TempDataFolder>();
    QFile log(m_folder->file("log.dat"));
    // A short write fails here instead of showing up later as odd report rows.
    QVERIFY(log.open(QIODevice::WriteOnly) && log.write(kLog) == kLog.size());
    // The check sits in init, so every test in the class is skipped without python3, not only
    // those that read CSV.
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("python3 is needed as the CSV reader");
}

void TestReportCommand::forms_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("err");

    // Rows that would still let the undated Home/MyISP record through expect this line. Rows whose
    // profile, date range or cost limit excludes it anyway (cost 9 is under 100) expect an empty
    // stderr.
    const QString undated = "tallyscope: 1 entry left out: its date could not be read\n";
    // 2024-01-15 joins two records: 600 + 60 = 660 seconds, one failed (flag 1), and cost 1.5 + 0.
    QTest::newRow("daily") << QStringList{"--report", "daily"}
                           << QJsonArray{row("2024-01-15", 2, 1, 660, 1.5),
                                         row("2024-01-31", 1, 0, 1200, 2.25),
                                         row("2024-02-29", 2, 1, 3600, 0.1),
                                         row("2024-03-04", 1, 0, 30, 0.3)}
                           << undated;
    QTest::newRow("monthly") << QStringList{"--report", "monthly"}
                             << QJsonArray{row("2024-01", 3, 1, 1860, 1.5 + 0 + 2.25),
                                           row("2024-02", 2, 1, 3600, 0.1),
                                           row("2024-03", 1, 0, 30, 0.3)}
                             << undated;
    // Only weekdays that have dials appear, Monday first. 01-15 and 03-04 are Mondays, so 660 + 30
    // = 690 seconds; 01-31 falls on a Wednesday and 02-29 on a Thursday.
    QTest::newRow("weekday, Monday first")
        << QStringList{"--report", "weekday"}
        << QJsonArray{row("Monday", 3, 1, 690, 1.5 + 0 + 0.3), row("Wednesday", 1, 0, 1200, 2.25),
                      row("Thursday", 2, 1, 3600, 0.1)}
        << undated;
    // "work" matches Work. The failed 02-29 Work dial still makes a February row, with 0 seconds
    // and 0 cost.
    QTest::newRow("one profile, any letter case")
        << QStringList{"--report", "monthly", "--profile", "work"}
        << QJsonArray{row("2024-01", 1, 0, 1200, 2.25), row("2024-02", 1, 1, 0, 0),
                      row("2024-03", 1, 0, 30, 0.3)}
        << QString();
    // --no-failed drops the 60-second failed dial of 01-15, leaving 600 seconds. The undated
    // record is MyISP and not failed, so the notice stays.
    QTest::newRow("no failed dials, one connection")
        << QStringList{"--report", "daily", "--no-failed", "--connection", "myisp"}
        << QJsonArray{row("2024-01-15", 1, 0, 600, 1.5), row("2024-02-29", 1, 0, 3600, 0.1)}
        << undated;
    // A date range leaves the undated entry out of itself: nothing to say.
    QTest::newRow("February only")
        << QStringList{"--report", "daily", "--after", "2024-02-01", "--before", "2024-02-29"}
        << QJsonArray{row("2024-02-29", 2, 1, 3600, 0.1)} << QString();
    // The limit applies to each record, not to a month's sum: only 1.5 and 2.25 exceed 1, so only
    // January remains, with 2 dials and 600 + 1200 = 1800 seconds. The undated record costs 9, so
    // the notice is printed.
    QTest::newRow("costing over 1")
        << QStringList{"--report", "monthly", "--cost-over", "1"}
        << QJsonArray{row("2024-01", 2, 0, 1800, 1.5 + 2.25)} << undated;
    // An empty result is an empty JSON array, and a table with only the header, two rules and the
    // totals.
    QTest::newRow("nothing passes")
        << QStringList{"--report", "weekday", "--cost-over", "100"} << QJsonArray() << QString();
}

// JSON, CSV and the table hold the same rows, and numbers read back exactly.
void TestReportCommand::forms() {
    QFETCH(QStringList, arguments);
    QFETCH(QJsonArray, rows);
    QFETCH(QString, err);

    // The JSON is compared as values with the expected array, so key order and number spelling
    // don't matter, only the numbers.
    const Run json = tallyscope(arguments + QStringList{"--format", "json"});
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));
    QCOMPARE(json.err, err);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    QCOMPARE(document.array(), rows);

    // In German the decimal point is a comma: CSV keeps the point.
    const Run csv = tallyscope(arguments + QStringList{"--format", "csv"}, nullptr, "de_DE.UTF-8");
    QCOMPARE(csv.exitCode, 0);
    // Only the CSV run uses the German locale; the JSON and table runs use the default one.
    QVERIFY(crlfLines(csv.out));
    const std::optional<QList<QStringList>> records = readCsv(csv.out);
    QVERIFY(records);
    // The header row supplies the keys for the loop below, so a renamed CSV column fails the
    // comparison with the JSON keys.
    QCOMPARE(records->value(0), QStringList({"period", "dials", "failed", "seconds", "cost"}));
    QCOMPARE(records->size(), rows.size() + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject expected = rows.at(i).toObject();
        const QStringList record = records->at(i + 1);
        QCOMPARE(record.size(), 5);
        QCOMPARE(record.at(0), expected["period"].toString());
        for (int column = 1; column < 5; ++column) {
            const QString key = records->at(0).at(column);
            bool number = false;
            QCOMPARE(record.at(column).toDouble(&number), expected[key].toDouble());
            QVERIFY2(number, qPrintable(record.at(column)));
        }
    }

    // The table: a header, a rule, a line per period in order, a rule, the totals.
    const Run text = tallyscope(arguments);
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.err, err);
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList table = QString::fromUtf8(text.out).split('\n', Qt::SkipEmptyParts);
    // Besides one line per period there are four: the header, two rules and the totals line.
    QCOMPARE(table.size(), rows.size() + 4);
    QVERIFY(table.at(0).startsWith("period"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject expected = rows.at(i).toObject();
        // Cells are split on runs of spaces. Only period, dials and failed are compared, because
        // the table writes seconds and cost in its own forms (02:11:00, $03.60).
        const QStringList cells = table.at(i + 2).split(' ', Qt::SkipEmptyParts);
        QCOMPARE(cells.mid(0, 3), QStringList({expected["period"].toString(),
                                               QString::number(expected["dials"].toInt()),
                                               QString::number(expected["failed"].toInt())}));
    }
    QVERIFY(table.last().startsWith("total"));
}

void TestReportCommand::tableHasTotalsAndTheMonthsProjection_data() {
    QTest::addColumn<QString>("freeTime");
    QTest::addColumn<QString>("runsOut");
    // Without registry charges the free-time line ends in "No limit". With 1800 seconds free, %1
    // becomes this month as MM/yyyy, because the appended dial is dated the 1st of the current
    // month.
    QTest::newRow("no free time") << QString() << "No limit";
    // The dial of the 1st from 14:05:09 used the half hour up at 14:35:09.
    QTest::newRow("half an hour free") << "1800"
                                       << "Used up 01/%1 14:35";
}

void TestReportCommand::tableHasTotalsAndTheMonthsProjection() {
    QFETCH(QString, freeTime);
    QFETCH(QString, runsOut);
    // Today's month is the month the projection and free-time lines describe, so the appended
    // record is dated the 1st of it.
    const QDate today = QDate::currentDate();
    if (!freeTime.isNull()) {
        // The charge settings for profile Home sit under the program's key. UnlimitedTime False
        // makes FreeTimePerMonth the limit the last table line reports on.
        const QString charges = ViewerSettings::programKey() + "Home\\ISP Charges";
        const auto write = [&](const QString& name, const QString& value) {
            RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, charges, name, value,
                                  Registry::REG_SZ);
        };
        write("UnlimitedTime", "False");
        write("FreeTimePerMonth", freeTime);
    }
    QFile log(m_folder->file("log.dat"));
    QVERIFY(log.open(QIODevice::Append));
    // The 1st exists in every month, so the record always falls in the current month, whatever
    // today is.
    const QByteArray date = QDate(today.year(), today.month(), 1).toString(Qt::ISODate).toUtf8();
    QVERIFY(log.write(record(date, "3600", "2", "Home", "MyISP", "0")) > 0);
    log.close();

    const Run run = tallyscope({"--report", "monthly", "--profile", "Home"});
    QCOMPARE(run.exitCode, 0);
    const QStringList table = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    const QString month = today.toString("yyyy-MM");
    // Three Home months (2024-01, 2024-02 and this one), plus header, two rules and totals, plus
    // the projection and free-time lines. That puts totals at index 6 and the projection at 7.
    QCOMPARE(table.size(), 3 + 4 + 2);
    // Home totals: dials 2 + 1 + 1 = 4 with 1 failed. Seconds 660 + 3600 + 3600 = 7860, shown as
    // 02:11:00. Cost 1.5 + 0 + 0.1 + 2 = 3.60. The undated Home record is left out.
    QCOMPARE(table.at(6).split(' ', Qt::SkipEmptyParts),
             QStringList({"total", "4", "1", "02:11:00", "$03.60"}));
    // Only the start of the line is fixed, because the projected cost depends on how far through
    // the month today is.
    QVERIFY2(table.at(7).startsWith(month + " so far: $02.00 in 01:00:00; at this pace by the "
                                            "month's end: $"),
             qPrintable(table.at(7)));
    QCOMPARE(table.last(),
             "Free time runs out: " + runsOut.arg(today.toString(QStringLiteral("MM/yyyy"))));

    // Scripts get rows only.
    const Run json = tallyscope({"--report", "monthly", "--format", "json"});
    QCOMPARE(json.exitCode, 0);
    // The appended record is the newest, so the last JSON row must be this month's, with nothing
    // after it.
    QCOMPARE(QJsonDocument::fromJson(json.out).array().last().toObject()["period"].toString(),
             month);
}

void TestReportCommand::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    // Arguments the program refuses expect code 2; a log it cannot read expects code 1.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown period") << QStringList{"--report", "yearly"} << 2
                                    << "--report: 'yearly' is not daily, monthly or weekday";
    QTest::newRow("an export's layout")
        << QStringList{"--report", "daily", "--format", "comma"} << 2
        << "--format: 'comma' is not text, json or csv with --report";
    QTest::newRow("an empty form") << QStringList{"--report", "daily", "--format", ""} << 2
                                   << "--format: '' is not text, json or csv with --report";
    // --export has its own list of forms, so a report-only form like json is refused with the
    // export's list.
    QTest::newRow("a report's form for the export")
        << QStringList{"--export", "-", "--format", "json"} << 2
        << "'json' is not human, comma, tab or csv";
    QTest::newRow("totals") << QStringList{"--report", "daily", "--totals"} << 2
                            << "--totals goes with --export, not with --report";
    QTest::newRow("both at once") << QStringList{"--report", "daily", "--export", "-"} << 2
                                  << "--export and --report go one at a time";
    QTest::newRow("bad date") << QStringList{"--report", "daily", "--before", "2024-02-30"} << 2
                              << "--before: '2024-02-30' is not a date";
    QTest::newRow("missing log") << QStringList{"--report", "daily", "--log", "no-such.dat"} << 1
                                 << "cannot read the log no-such.dat: no such file";
    // "fifo" is relative: errors() makes the data folder the working directory and creates the
    // FIFO there.
    QTest::newRow("a FIFO for a log")
        << QStringList{"--report", "daily", "--log", "fifo"} << 1 << "it is a FIFO, not a file";
}

// A failure says why on stderr and writes nothing to stdout.
void TestReportCommand::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QDir::setCurrent(m_folder->path());
    // The FIFO is made for every row, because init gives each row a fresh folder; only the FIFO
    // row reads it.
    QVERIFY(QProcess::execute("mkfifo", {m_folder->file("fifo")}) == 0);

    const Run run = tallyscope(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A failing run must leave stdout empty, so a script never gets partial rows.
    QCOMPARE(run.out, QByteArray());
}

void TestReportCommand::fullOutputFails_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("text") << "text";
    QTest::newRow("json") << "json";
    QTest::newRow("csv") << "csv";
}

// A summary that could not be written is no success.
void TestReportCommand::fullOutputFails() {
    QFETCH(QString, form);
    // /dev/full accepts the open but fails every write, which makes standard output fail without
    // touching the program.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("/dev/full is missing");
    const Run run = tallyscope({"--report", "daily", "--format", form}, [](QProcess& program) {
        program.setStandardOutputFile("/dev/full");
    });
    // Exit code 1 shows that the failed write turned the run into a failure instead of exit 0.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("tallyscope: cannot write to standard output"), qPrintable(run.err));
}

void TestReportCommand::csvExportReadsBack_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QStringList>>("records");
    // These are the export's columns, which differ from the report's; Comments is added only with
    // --comments.
    const QStringList header = {"Date",    "Failed", "Started", "Finished",
                                "Seconds", "Cost",   "Profile", "Connection"};
    QTest::newRow("work, with comments")
        << QStringList{"--profile", "Work", "--comments"}
        << QList<QStringList>{
               header + QStringList{"Comments"},
               {"2024-01-31", "0", "14:05:09", "14:45:10", "1200", "2.25", "Work",
                "Office, \"main\"", "late, \"very\" late"},
               {"2024-02-29", "1", "14:05:09", "14:45:10", "0", "0", "Work", "Office, \"main\"",
                ""},
               {"2024-03-04", "0", "14:05:09", "14:45:10", "30", "0.3", "Work", "Other", ""}};
    // With --reverse, the undated record, last in the file, comes first with its date and times
    // empty. --cost-over 0.05 drops the 0-cost failed 01-15 dial, and without --comments no
    // Comments column appears.
    QTest::newRow("newest first, the undated record without a date")
        << QStringList{"--profile", "Home", "--reverse", "--cost-over", "0.05"}
        << QList<QStringList>{
               header,
               {"", "0", "", "", "999", "9", "Home", "MyISP"},
               {"2024-02-29", "0", "14:05:09", "14:45:10", "3600", "0.1", "Home", "MyISP"},
               {"2024-01-15", "0", "14:05:09", "14:45:10", "600", "1.5", "Home", "MyISP"}};
}

// What a spreadsheet reads is what the log holds, whatever the locale.
void TestReportCommand::csvExportReadsBack() {
    QFETCH(QStringList, arguments);
    QFETCH(QList<QStringList>, records);
    // Under the German locale the Cost cells must still read 2.25 and 0.3, and the quoted names
    // must round-trip through strict CSV.
    const Run run = tallyscope(QStringList{"--export", "-", "--format", "csv"} + arguments, nullptr,
                               "de_DE.UTF-8");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(crlfLines(run.out));
    // A nullopt from readCsv compares unequal to the expected records, so CSV that python3 refuses
    // fails here.
    QCOMPARE(readCsv(run.out), records);
}

void TestReportCommand::whatScriptsReadIsTheSameInGerman_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("germanErr"); // how its standard error starts in German
    // Only rows whose English run prints the undated-record notice expect this German text; export
    // rows expect an empty stderr.
    const QString undated = "tallyscope: 1 Eintrag ausgelassen: sein Datum war nicht lesbar\n";
    QTest::newRow("monthly table") << QStringList{"--report", "monthly"} << 0 << undated;
    QTest::newRow("weekday table") << QStringList{"--report", "weekday"} << 0 << undated;
    QTest::newRow("weekday json") << QStringList{"--report", "weekday", "--format", "json"} << 0
                                  << undated;
    QTest::newRow("human export") << QStringList{"--export", "-", "--totals", "--comments"} << 0
                                  << QString();
    QTest::newRow("comma export") << QStringList{"--export", "-", "--format", "comma", "--comments"}
                                  << 0 << QString();
    QTest::newRow("tab export") << QStringList{"--export", "-", "--format", "tab"} << 0
                                << QString();
    QTest::newRow("csv export") << QStringList{"--export", "-", "--format", "csv", "--comments"}
                                << 0 << QString();
    // Refused arguments also exit 2, and their message is translated.
    QTest::newRow("an option that makes no sense")
        << QStringList{"--report", "daily", "--totals"} << 2
        << "tallyscope: --totals gehört zu --export, nicht zu --report\n";
    // Told before the program has made its application object.
    QTest::newRow("a word too many") << QStringList{"--export", "-", "extra"} << 2
                                     << "tallyscope: unerwartetes Argument „extra“\n";
}

// The report, the exports and the free time's words are read by scripts: in
// German they are the same bytes as in English; only what is said to the
// person on standard error is German.
void TestReportCommand::whatScriptsReadIsTheSameInGerman() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, germanErr);
    const QString charges = ViewerSettings::programKey() + "Home\\ISP Charges";
    // Free time is set for Home so the monthly table ends with a free-time line in both languages.
    RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, charges, "UnlimitedTime", "False",
                          Registry::REG_SZ);
    RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, charges, "FreeTimePerMonth", "1800",
                          Registry::REG_SZ);
    // This month's dial, so the monthly table tells when the free time ran out.
    QFile log(m_folder->file("log.dat"));
    QVERIFY(log.open(QIODevice::Append));
    const QDate today = QDate::currentDate();
    const QByteArray date = QDate(today.year(), today.month(), 1).toString(Qt::ISODate).toUtf8();
    // The comment appears in the comment-bearing exports, so translation must not touch comment
    // text either.
    QVERIFY(log.write(record(date, "3600", "2", "Home", "MyISP", "0", "ein Kommentar")) > 0);
    log.close();

    // Both runs keep the German locale and differ only in LANGUAGE, so any change on stdout could
    // only come from translated texts.
    const Run english = withTextsIn("en", arguments);
    const Run german = withTextsIn("de", arguments);
    QCOMPARE(german.exitCode, exitCode);
    QCOMPARE(english.exitCode, exitCode);
    QCOMPARE(german.out, english.out);
    QVERIFY2(german.err.startsWith(germanErr), qPrintable(german.err));
    // An empty germanErr means stderr must be empty, not merely start with nothing, which every
    // string does.
    if (germanErr.isEmpty())
        QCOMPARE(german.err, QString());
    // The free-time line stays in English under German texts. "Used up 01/" comes from the
    // 3600-second dial on the 1st using up the 1800 free seconds.
    if (arguments.contains("monthly"))
        QVERIFY2(german.out.contains("\nFree time runs out: Used up 01/"), german.out.constData());
}

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
