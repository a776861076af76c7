// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportDialog.h"
#include "ExportTarget.h"
#include "LocaleGuard.h"
#include "ReportsFixture.h"
#include "TallyscopeRun.h"
#include "TempDataFolder.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using ReportsFixture::Row;

namespace {

// 2000-03-13 is a Monday.
const QList<Row> kRows = {
    {QDate(2000, 3, 13), 600, 1.50, "Default", "MyISP", false, "first"},
    {QDate(2000, 3, 14), 60, 0, "Default", "myisp", true},
    {QDate(2000, 3, 15), 1200, 123.456, "Work", "LongerISP", false, "big, one"},
    {QDate(2000, 3, 16), 30, 0.5, "work", "MyISP", false},
    {QDate(2000, 3, 17), 0, 0, "Work", "Other", true, "busy"},
};

// Exports the list refreshed with the filter through the export dialog to
// the file; the messages it showed.
QStringList exportThroughTheDialog(LogView& view, const LogFilter& filter, LogOrder order,
                                   const ExportText::Options& options, const QString& file) {
    // The dialog exports what the view shows, so the view is refreshed with the filter and order
    // first.
    view.displayLog(filter, order);
    QStringList shown;
    // The file prompt returns the given path without asking. Every message is logged and
    // collected, so callers can require that none was shown.
    ReportPrompts prompts{[&](QWidget*) { return std::optional<QString>(file); },
                          [&](QWidget*, const QString& text, QMessageBox::Icon) {
                              qWarning("%s", qPrintable(text));
                              shown << text;
                          }};
    ExportDialog dialog(view, prompts);
    const bool machine = options.layout == ExportText::Layout::Machine;
    // Object names pick the layout: index 1 is the machine layout, index 0 the human one.
    dialog.findChild<QRadioButton*>(machine ? "optHumanMachine(1)" : "optHumanMachine(0)")->click();
    dialog.findChild<QCheckBox*>("chkTotals")->setChecked(options.totals);
    dialog.findChild<QCheckBox*>("chkComments")->setChecked(options.comments);
    // The comma or tab choice is set only for the machine layout, the only one it applies to.
    if (machine)
        dialog
            .findChild<QRadioButton*>(options.delimiter == ExportText::Delimiter::Tab
                                          ? "optCommaTab(1)"
                                          : "optCommaTab(0)")
            ->click();
    // The file is read right after this returns, so the export must be finished when the click
    // returns.
    dialog.findChild<QPushButton*>("cmdOK")->click();
    return shown;
}

// What the export dialog writes for the list refreshed with the filter.
QByteArray dialogExport(LogView& view, const LogFilter& filter, LogOrder order,
                        const ExportText::Options& options, const QString& file) {
    exportThroughTheDialog(view, filter, order, options, file);
    return ReportsFixture::readFile(file);
}

// Starts from a default LogFilter, so each table row states only what differs from the defaults.
LogFilter filter(std::function<void(LogFilter&)> change) {
    LogFilter f;
    change(f);
    return f;
}

} // namespace

Q_DECLARE_METATYPE(LogFilter)
Q_DECLARE_METATYPE(ExportText::Options)

class TestExportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts with log.dat holding kRows; a test that needs other rows writes over it.
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), kRows));
    }
    void cleanup() { m_folder.reset(); }

    void sameBytesAsTheDialog_data();
    void sameBytesAsTheDialog();
    void anotherLogAndStandardOutput();
    void errors_data();
    void errors();
    void exportGoesWhereItIsSent_data();
    void exportGoesWhereItIsSent();
    void logThatIsNotAFileIsRefusedAtOnce_data();
    void logThatIsNotAFileIsRefusedAtOnce();
    void closedOutputFailsAndNothingTakesItsPlace();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    // The dialog formats in en_GB, matching the en_GB.UTF-8 language that tallyscope() gives the
    // command.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestExportCommand::sameBytesAsTheDialog_data() {
    using ExportText::Delimiter;
    using ExportText::Layout;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LogFilter>("filter");
    QTest::addColumn<LogOrder>("order");
    QTest::addColumn<ExportText::Options>("options");

    QTest::newRow("defaults: human, oldest first, everything")
        << QStringList{} << LogFilter() << LogOrder::OldestFirst << ExportText::Options{};
    // --profile WORK while the rows hold "Work" and "work"; the dialog filter gets the same text,
    // so both paths must treat case alike.
    QTest::newRow("totals, comments, newest first, one profile")
        << QStringList{"--totals", "--comments", "--reverse", "--profile", "WORK"}
        << filter([](LogFilter& f) { f.profile = "WORK"; }) << LogOrder::NewestFirst
        << ExportText::Options{Layout::Human, true, true, Delimiter::Comma};
    // --after is given day first and --before in ISO form, while the dialog filter gets both day
    // first; both must select the same rows.
    QTest::newRow("comma, comments, dates both ways")
        << QStringList{"--format",   "comma",    "--comments", "--after",
                       "14/03/2000", "--before", "2000-03-16"}
        << filter([](LogFilter& f) {
               f.afterTicked = true, f.after = "14/03/2000", f.beforeTicked = true,
               f.before = "16/03/2000";
           })
        << LogOrder::OldestFirst
        << ExportText::Options{Layout::Machine, false, true, Delimiter::Comma};
    // The connection is given as "myisp" while rows hold both "MyISP" and "myisp".
    QTest::newRow("tab, cost over, no failed, connection in another case")
        << QStringList{"--format",    "tab",          "--cost-over", "0.50",
                       "--no-failed", "--connection", "myisp"}
        << filter(
               [](LogFilter& f) { f.cost = "0.50", f.showFailed = false, f.connection = "myisp"; })
        << LogOrder::OldestFirst
        << ExportText::Options{Layout::Machine, false, false, Delimiter::Tab};
    // The dialog's totals box is ticked but counts only for the human layout.
    QTest::newRow("only failed, machine layout")
        << QStringList{"--format", "comma", "--no-successful"}
        << filter([](LogFilter& f) { f.showSuccessful = false; }) << LogOrder::OldestFirst
        << ExportText::Options{Layout::Machine, true, false, Delimiter::Comma};
    // The profile matches no row, and the dialog's bytes must still be non-empty, so an export of
    // nothing still writes something.
    QTest::newRow("nothing shown")
        << QStringList{"--totals", "--profile", "nobody"}
        << filter([](LogFilter& f) { f.profile = "nobody"; }) << LogOrder::OldestFirst
        << ExportText::Options{Layout::Human, true, false, Delimiter::Comma};
}

void TestExportCommand::sameBytesAsTheDialog() {
    QFETCH(QStringList, arguments);
    QFETCH(LogFilter, filter);
    QFETCH(LogOrder, order);
    QFETCH(ExportText::Options, options);

    const QString commandFile = m_folder->file("command.txt");
    const Run run = tallyscope(QStringList{"--export", commandFile} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // With a file to write, nothing goes to stdout.
    QVERIFY(run.out.isEmpty());

    // The dialog runs in this process on the same log file the command read.
    LinktallyLog log(m_folder->file("log.dat"));
    LogView view(log, QStringLiteral("$"));
    const QByteArray dialogBytes =
        dialogExport(view, filter, order, options, m_folder->file("dialog.txt"));
    QVERIFY(!dialogBytes.isEmpty());
    // The command's file must match the dialog's byte for byte.
    QCOMPARE(ReportsFixture::readFile(commandFile), dialogBytes);
}

void TestExportCommand::anotherLogAndStandardOutput() {
    const QString old = m_folder->file("old-log.dat");
    QVERIFY(ReportsFixture::writeLog(
        old, {{QDate(1999, 12, 31), 59, 0.25, "Old", "Modem", false, "party"}}));
    // "-" sends the export to stdout.
    const Run run = tallyscope({"--export", "-", "--log", old, "--format", "comma", "--comments"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(
        run.out,
        QByteArray("31/12/1999 ,14:05:09 ,14:45:10 ,00:00:59 , 00.25 ,Old ,Modem ,party\r\n\r\n"));
}

void TestExportCommand::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Bad arguments end with 2; logs or files that can't be read or written end with 1.
    QTest::newRow("bad date") << QStringList{"--after", "31/02/2000"} << 2
                              << "--after: '31/02/2000' is not a date";
    QTest::newRow("bad format") << QStringList{"--format", "xml"} << 2
                                << "'xml' is not human, comma, tab or csv";
    QTest::newRow("bad amount") << QStringList{"--cost-over", "lots"} << 2
                                << "'lots' is not an amount";
    QTest::newRow("totals with comma")
        << QStringList{"--format", "comma", "--totals"} << 2
        << "--totals goes with --format human only, not with --format comma";
    QTest::newRow("totals with tab")
        << QStringList{"--totals", "--format", "tab"} << 2 << "not with --format tab";
    QTest::newRow("nothing left to show")
        << QStringList{"--no-failed", "--no-successful"} << 2 << "nothing to export";
    QTest::newRow("missing log") << QStringList{"--log", "no-such.dat"} << 1
                                 << "cannot read the log no-such.dat";
    // log.dat is a file, so nothing can be created below it.
    QTest::newRow("unwritable file")
        << QStringList{"--export", "log.dat/out.txt"} << 1 << "cannot write log.dat/out.txt";
    QTest::newRow("filter without --export")
        << QStringList{"--profile", "Work"} << 2 << "--profile needs --export or --report";
}

// A failure says why on stderr, ends with a non-zero status and leaves the
// output file as it was.
void TestExportCommand::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString output = m_folder->file("out.txt");
    QFile previous(output);
    // Seeded with "previous" so that any write to the file, even an empty one, is noticed.
    QVERIFY(previous.open(QIODevice::WriteOnly) && previous.write("previous") == 8);
    previous.close();
    // Relative paths such as no-such.dat and log.dat/out.txt resolve inside the test folder.
    QDir::setCurrent(m_folder->path());

    // The --profile row checks for a missing --export, so it gets no export argument. Every other
    // row without its own --export exports to out.txt.
    const bool exporting = !arguments.contains("--profile");
    const Run run =
        tallyscope((exporting && !arguments.contains("--export") ? QStringList{"--export", output}
                                                                 : QStringList{}) +
                   arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(ReportsFixture::readFile(output), QByteArray("previous"));
    // The unwritable-file row must not create its path in any way.
    QVERIFY(!QFileInfo::exists(m_folder->file("log.dat/out.txt")));
}

void TestExportCommand::exportGoesWhereItIsSent_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fromTheWindow");
    QTest::addColumn<int>("entries"); // 0: the few rows
    QTest::newRow("FIFO with a reader") << int(ExportTarget::Fifo) << false << 0;
    QTest::newRow("FIFO with a reader, Save As") << int(ExportTarget::Fifo) << true << 0;
    QTest::newRow("null device") << int(ExportTarget::NullDevice) << false << 0;
    QTest::newRow("null device, Save As") << int(ExportTarget::NullDevice) << true << 0;
    QTest::newRow("/dev/stdout appended to a file")
        << int(ExportTarget::StdoutAppended) << false << 0;
    QTest::newRow("/dev/stdout into a pipe") << int(ExportTarget::StdoutPipe) << false << 0;
    // Long enough to be made on several threads, the reader slower than they.
    QTest::newRow("/dev/stdout into a pipe, long log")
        << int(ExportTarget::StdoutPipe) << false << 40000;
}

// A FIFO or a device is written to, not replaced by a file; /dev/stdout is
// the program's own output as the shell set it up, appending after what
// the file held.
void TestExportCommand::exportGoesWhereItIsSent() {
    QFETCH(int, kind);
    QFETCH(bool, fromTheWindow);
    QFETCH(int, entries);
    // A long log repeats kRows in turn, for example 40000 rows as 8000 rounds of the five.
    if (entries > 0) {
        QList<Row> rows;
        for (int n = 0; n < entries; ++n)
            rows.append(kRows[n % kRows.size()]);
        QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), rows));
    }
    const QString regular = m_folder->file("regular.txt");
    // The same export to a plain file gives the bytes every other target must receive.
    QCOMPARE(tallyscope({"--export", regular, "--comments"}).exitCode, 0);
    const QByteArray sent = ReportsFixture::readFile(regular);
    QVERIFY(!sent.isEmpty());

    ExportTarget target(ExportTarget::Kind(kind), m_folder->path());
    QVERIFY(target.ready());
    QByteArray output;
    // The Save As path goes through the dialog and must show no message.
    if (fromTheWindow) {
        LinktallyLog log(m_folder->file("log.dat"));
        LogView view(log, QStringLiteral("$"));
        const ExportText::Options options{ExportText::Layout::Human, false, true};
        QCOMPARE(exportThroughTheDialog(view, LogFilter(), LogOrder::OldestFirst, options,
                                        target.path()),
                 QStringList());
    } else {
        // The hook lets the target adjust the process before it starts.
        const Run run = tallyscope({"--export", target.path(), "--comments"},
                                   [&](QProcess& program) { target.prepare(program); });
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        output = run.out;
    }
    // output stays empty on the dialog path and holds the program's stdout on the command path.
    QCOMPARE(target.received(output), target.expected(sent));
    QVERIFY(target.unchanged());
}

void TestExportCommand::logThatIsNotAFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<QString>("message");
    QTest::newRow("FIFO") << QString() << "it is a FIFO, not a file";
    QTest::newRow("link to /dev/null") << "/dev/null"
                                       << "it is a character device, not a file";
}

// A FIFO with no writer would hold the export (and the log's lock) for
// ever: it is refused at once, and so is a link to a device.
void TestExportCommand::logThatIsNotAFileIsRefusedAtOnce() {
    QFETCH(QString, linkTo);
    QFETCH(QString, message);
    const QString log = m_folder->file("log.dat");
    QVERIFY(QFile::remove(log));
    // An empty linkTo makes log.dat a FIFO; otherwise it becomes a link to the device.
    if (linkTo.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(linkTo, log));
    const QString output = m_folder->file("out.txt");

    // A hang would hit the 20 s limit in tallyscope() and leave exitCode at -1, so exit 1 shows
    // the refusal came at once.
    const Run run = tallyscope({"--export", output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("cannot read the log " + log + ": " + message), qPrintable(run.err));
    // The output file is never created when the log is refused.
    QVERIFY(!QFileInfo::exists(output));
}

// A descriptor that the program has not open, named through a link (as
// /dev/stdout is one to /proc/self/fd/1): the export fails, and no file
// is put where the link is.
void TestExportCommand::closedOutputFailsAndNothingTakesItsPlace() {
    const QString link = m_folder->file("output");
    // Descriptor 987 is expected not to be open in the child.
    QVERIFY(QFile::link("/proc/self/fd/987", link));
    const Run run = tallyscope({"--export", link});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("cannot write " + link + ": Bad file descriptor"),
             qPrintable(run.err));
    // The link is left in place as a link, not replaced by a file.
    QVERIFY(QFileInfo(link).isSymLink());
}

// The export dialog's widgets need a full application object.
QTEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
