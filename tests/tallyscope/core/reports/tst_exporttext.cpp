#include "ExportText.h"
#include "LocaleGuard.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QTest>

using ExportText::Delimiter;
using ExportText::Layout;
using ReportsFixture::Row;

namespace {

const QList<Row> kRows = {
    {QDate(2000, 3, 15), 2401, 123.456, "Default", "MyISP", false, "called twice"},
    {QDate(2000, 3, 16), 30, 0.5, "Work", "LongerISP", false, "", QTime(9, 0, 0), QTime(9, 0, 30)},
};

ExportText::Options options(Layout layout, bool totals, bool comments,
                            Delimiter delimiter = Delimiter::Comma) {
    return {layout, totals, comments, delimiter};
}

} // namespace

Q_DECLARE_METATYPE(ExportText::Options)

class TestExportText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void bytes_data();
    void bytes();
    void noEntriesShown_data();
    void noEntriesShown();
    void listOrder();
    void failedWriteKeepsTheOldFile();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestExportText::bytes_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ExportText::Options>("options");
    QTest::addColumn<QByteArray>("expected");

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
    QCOMPARE(ExportText::save(file, ExportText::fileBytes(ExportText::build(shown.view, options))),
             std::nullopt);
    QCOMPARE(ReportsFixture::readFile(file), expected);
}

void TestExportText::noEntriesShown_data() {
    QTest::addColumn<ExportText::Options>("options");
    QTest::addColumn<QByteArray>("expected");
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
    none.connection = QStringLiteral("nowhere");
    shown.view.displayLog(none);
    QCOMPARE(ExportText::fileBytes(ExportText::build(shown.view, options)), expected);
}

// The entries come in the order of the list: newest first when it is.
void TestExportText::listOrder() {
    const LocaleGuard guard(QStringLiteral("en_GB"));
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), kRows, LogOrder::NewestFirst);
    const QStringList lines =
        ExportText::build(shown.view, options(Layout::Machine, false, false)).split("\r\n");
    QVERIFY(lines.value(0).startsWith("16/03/2000"));
    QVERIFY(lines.value(1).startsWith("15/03/2000"));
}

void TestExportText::failedWriteKeepsTheOldFile() {
    const QString blocker = m_folder->file("not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    QVERIFY(ExportText::save(blocker + "/export.txt", "new\r\n").has_value());
    QVERIFY(QDir(m_folder->path()).mkdir("folder"));
    QVERIFY(ExportText::save(m_folder->file("folder"), "new\r\n").has_value());
    QCOMPARE(ReportsFixture::readFile(blocker), QByteArray("old"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{"not-a-folder"}); // no temporary file left behind
}

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
