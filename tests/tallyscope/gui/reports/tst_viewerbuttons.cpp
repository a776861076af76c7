// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "LogTableModel.h"
#include "PrintingModule.h"
#include "ReportsFixture.h"
#include "StatisticsWindow.h"
#include "TempDataFolder.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using ReportsFixture::Row;

namespace {

// Two Default rows and one Work row, so filtering the list to Work leaves one dial out of three.
const QList<Row> kRows = {
    {QDate(2000, 3, 13), 600, 1.50, "Default"},
    {QDate(2000, 3, 14), 60, 0, "Default", "MyISP", true},
    {QDate(2000, 3, 15), 1200, 3, "Work"},
};

void click(QWidget& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

// The viewer window's Statistics, Export log and Print buttons.
class TestViewerButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Points the program-wide PrintingModule at the built module's path once, for all tests.
        PrintingModule::program() = PrintingModule({QStringLiteral(LT_BUILT_PRINTING_MODULE)});
    }
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), kRows));
        // Each test starts with no recorded dialog texts, which takeShownTexts later returns;
        // cleanup leaves test mode and clears them again.
        Dialogs::resetTestState();
        Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
    }
    void cleanup() {
        Dialogs::setTestMode(false);
        Dialogs::resetTestState();
        m_folder.reset();
    }

    void statisticsFollowTheList();
    void recordCutShortInItsDateIsListedButIsNoDial();
    void exportIsModal();
    void printWithoutPrinterSaysSo();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestViewerButtons::statisticsFollowTheList() {
    ViewerWindow window;
    window.show();
    click(window, "cmdStatistics");
    // The QPointer turns null when the window is deleted, which QTRY_VERIFY below waits for.
    QPointer<StatisticsWindow> statistics = window.findChild<StatisticsWindow*>();
    QVERIFY(statistics && statistics->isVisible());
    QVERIFY(!statistics->isModal());
    // The label is looked up on every call, so it always reads the window statistics points to
    // now.
    const auto dials = [&] { return statistics->findChild<QLabel*>("lblTotalDials")->text(); };
    QCOMPARE(dials(), QStringLiteral("3"));
    QCOMPARE(statistics->findChild<QLabel*>("lblFailureRate")->text(), QStringLiteral("33.3%"));

    auto* profile = window.findChild<QComboBox*>("cboProfile");
    profile->setFocus();
    // Ctrl+A selects the combo's text so that typing "Work" replaces it, and Return applies the
    // filter.
    QTest::keyClick(profile, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(profile, "Work");
    QTest::keyClick(profile, Qt::Key_Return);
    QCOMPARE(dials(), QStringLiteral("1"));

    // Exit unloads the window; the next click loads it with the list as it is.
    click(*statistics, "Command1");
    QTRY_VERIFY(!statistics);
    click(window, "cmdStatistics");
    statistics = window.findChild<StatisticsWindow*>();
    QVERIFY(statistics && statistics->isVisible());
    QCOMPARE(dials(), QStringLiteral("1"));
}

// A power cut tore the last record inside its date: it is listed, with no
// date, but the statistics count the three dials over their three days.
void TestViewerButtons::recordCutShortInItsDateIsListedButIsNoDial() {
    QFile log(m_folder->file("log.dat"));
    QVERIFY(log.open(QIODevice::Append));
    // Appends a record header followed by a date cut off mid-way.
    log.write("\"LINKTALLY\"\r\n#2000-0");
    log.close();

    ViewerWindow window;
    window.show();
    const auto* model =
        static_cast<const LogTableModel*>(window.findChild<QTableView*>("lstLogView")->model());
    // The three dials plus the torn record make four rows; the torn one comes first, with an empty
    // date, and the rest follow newest first.
    QCOMPARE(model->rowCount(), 4);
    QStringList dates;
    for (int row = 0; row < model->rowCount(); ++row)
        dates << model->data(model->index(row, int(LogColumn::Date))).toString();
    QCOMPARE(dates, (QStringList{"", "15/03/2000 (Wed)", "14/03/2000 (Tue)", "13/03/2000 (Mon)"}));

    click(window, "cmdStatistics");
    const StatisticsWindow* statistics = window.findChild<StatisticsWindow*>();
    QVERIFY(statistics);
    const auto text = [&](const char* label) {
        return statistics->findChild<QLabel*>(label)->text();
    };
    QCOMPARE(text("lblTotalDials"), QStringLiteral("3"));
    QCOMPARE(text("lblFailureRate"), QStringLiteral("33.3%"));
    // Three dials over three days give 1.0 a day, and the month figure is that times 30.
    QCOMPARE(text("lblAverageDialsPerDay"), QStringLiteral("1.0"));
    QCOMPARE(text("lblAverageDialsPerMonth"), QStringLiteral("30.0"));
}

void TestViewerButtons::exportIsModal() {
    ViewerWindow window;
    window.show();
    QString seen;
    // The dialog's own loop runs this timer: find the dialog and cancel it.
    QTimer poll;
    // The timer acts only once the active modal widget is frmExport; it records its title and
    // presses its Cancel button.
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != u"frmExport")
            return;
        seen = modal->windowTitle();
        click(*modal, "cmdCancel");
    });
    // Polls every 10 ms for as long as the dialog's loop runs.
    poll.start(10);
    // The click returns only after the dialog closes, so seen is already set when it is compared.
    click(window, "cmdExport");
    QCOMPARE(seen, QStringLiteral("Export log"));
    // Cancelling the export must show no message.
    QVERIFY(Dialogs::takeShownTexts().isEmpty());
}

void TestViewerButtons::printWithoutPrinterSaysSo() {
    // With a default printer present, printing would go ahead instead of showing the message this
    // test expects.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    ViewerWindow window;
    click(window, "cmdPrint");
    const QStringList shown = Dialogs::takeShownTexts();
    // Exactly one message is shown, and it must be the one about the missing printer.
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith("There is no printer"));
}

QTEST_MAIN(TestViewerButtons)
#include "tst_viewerbuttons.moc"
