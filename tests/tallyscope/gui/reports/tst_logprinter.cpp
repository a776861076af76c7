// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "LogPrinter.h"
#include "PrintListing.h"
#include "ProgressAnswer.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using ReportsFixture::Row;

// Lets Then serve as a data column for printBesideTheWindow.
Q_DECLARE_METATYPE(ProgressAnswer::Then)

namespace {

// The text of each page of a PDF file, as pdftotext reads it.
QStringList pdfPages(const QString& pdf) {
    // Runs pdftotext with -layout, writing to standard output. A start failure, a 30 s timeout or
    // a nonzero exit gives an empty list, which fails the page-count check below.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the piece after the last one is blank and is
    // dropped.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Three rows a day, durations of 60 s times i+1, costs in steps of 0.25, alternating profiles.
// Comments are zero-padded to three digits: i=0 gives "call 001" and i=129 gives "call 130".
QList<Row> manyRows(int count) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows << Row{QDate(2000, 3, 1).addDays(i / 3),
                    60.0 * (i + 1),
                    0.25 * i,
                    i % 2 ? "Work" : "Default",
                    "MyISP",
                    false,
                    QStringLiteral("call %1").arg(i + 1, 3, 10, QLatin1Char('0'))};
    return rows;
}

} // namespace

class TestLogPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void listingLines();
    void headerOnEveryPage();
    void noDefaultPrinterIsTold();
    void printBesideTheWindow_data();
    void printBesideTheWindow();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

// One dial of 2401 s costing 0.5 gives total time 00:40:01 and total cost $00.50. The totals block
// is a bold underlined title, time, cost and an empty line.
void TestLogPrinter::listingLines() {
    ReportsFixture::ShownLog shown(
        m_folder->file("log.dat"),
        {{QDate(2000, 3, 15), 2401, 0.5, "Default", "MyISP", true, "called twice"}});
    const QList<PrintListing::Line> totals = PrintListing::totalsBlock(shown.view);
    QCOMPARE(totals.size(), 4);
    QCOMPARE(totals[0].size(), 2);
    QCOMPARE(totals[0][1].text, QStringLiteral("Totals"));
    QVERIFY(totals[0][1].bold && totals[0][1].underline);
    QCOMPARE(PrintListing::text(totals[1]), QStringLiteral(" Total time: 00:40:01"));
    QCOMPARE(PrintListing::text(totals[2]), QStringLiteral(" Total cost: $00.50"));
    QCOMPARE(PrintListing::text(totals[3]), QString());
    // Comments follows Connection with no space, just as an entry's comment follows its ISP.
    const PrintListing::Line header = PrintListing::headerRow();
    QCOMPARE(
        PrintListing::text(header),
        QStringLiteral("        Date     Time   Duration    Cost    Profile   ConnectionComments"));
    QVERIFY(header.last().bold && header.last().underline);
    // The single entry is requested as row 1.
    QCOMPARE(PrintListing::text(PrintListing::entryRow(shown.view, 1)),
             QStringLiteral(
                 "  15/03/2000 14:05:09   00:40:01  $00.50    Default        MyISPcalled twice"));
}

// A listing of several pages starts each page with the header row; the
// totals come once, at the top of the first.
void TestLogPrinter::headerOnEveryPage() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // 130 rows span at least three A4 pages, so page breaks are exercised.
    const QList<Row> rows = manyRows(130);
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = m_folder->file("listing.pdf");
    printer.setOutputFileName(pdf);
    QCOMPARE(LogPrinter::printLog(printer, shown.view), std::nullopt);

    const QStringList pages = pdfPages(pdf);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    // The header and each line are both simplified, since pdftotext's spacing need not match the
    // listing's padding.
    const QString header = PrintListing::text(PrintListing::headerRow()).simplified();
    int rowsSeen = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList lines;
        for (const QString& line : pages[p].split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        QCOMPARE(lines.count(header), 1);
        QCOMPARE(lines.count(QStringLiteral("Totals")), p == 0 ? 1 : 0);
        // The header heads the page's entries.
        const qsizetype headerAt = lines.indexOf(header);
        // On the first page the header follows the Totals, time and cost lines (the blank one is
        // dropped), so it sits at index 3. On later pages it comes first.
        QCOMPARE(headerAt, p == 0 ? 3 : 0);
        // Every line after the header is an entry. rowsSeen runs across pages, so a row lost or
        // repeated at a page break breaks the running number.
        for (qsizetype i = headerAt + 1; i < lines.size(); ++i) {
            ++rowsSeen;
            QVERIFY2(
                lines[i].endsWith(QStringLiteral("call %1").arg(rowsSeen, 3, 10, QLatin1Char('0'))),
                qPrintable(lines[i]));
        }
    }
    QCOMPARE(rowsSeen, rows.size());
}

void TestLogPrinter::noDefaultPrinterIsTold() {
    // Only runs where no default printer exists, so nothing is sent to a real printer.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), manyRows(2));
    QStringList messages;
    const ReportPrompts prompts{
        [](QWidget*) { return std::optional<QString>(); },
        [&](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; }};
    // With no parent widget, the missing printer is told once through the message prompt.
    LogPrinter::printToDefaultPrinter(nullptr, shown.view, prompts);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].startsWith(QStringLiteral("There is no printer")));
}

void TestLogPrinter::printBesideTheWindow_data() {
    QTest::addColumn<ProgressAnswer::Then>("then");
    QTest::newRow("let run") << ProgressAnswer::Then::LetRun;
    QTest::newRow("cancelled") << ProgressAnswer::Then::Cancel;
}

// The print runs beside the window and shows its progress with a Cancel
// button; a cancelled print leaves no PDF and is no failure.
void TestLogPrinter::printBesideTheWindow() {
    QFETCH(ProgressAnswer::Then, then);
    const QList<Row> rows = manyRows(130);
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder->file("listing.pdf");
    printer.setOutputFileName(pdf);
    QStringList messages;
    const ReportPrompts prompts{
        [](QWidget*) { return std::optional<QString>(); },
        [&](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; }};
    QWidget window;
    window.show();
    {
        // Made before printInBackground so its hook is in place before the print's first report.
        const ProgressAnswer answer(then);
        LogPrinter::printInBackground(&window, printer, shown.view, prompts);
        QCOMPARE(answer.label(), QStringLiteral("Printing the log..."));
        QVERIFY(answer.offeredCancel());
    }
    // Neither a finished nor a cancelled print raises a message.
    QCOMPARE(messages, QStringList());
    if (then == ProgressAnswer::Then::Cancel) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    // The check for an absent PDF after cancel runs before this, so it does not need pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The last of the 130 rows reached the PDF, so the print ran to its end.
    QVERIFY(pdfPages(pdf).join(u'\n').contains(QStringLiteral("call 130")));
}

QTEST_MAIN(TestLogPrinter)
#include "tst_logprinter.moc"
