// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "PrintingModule.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"
#include "ViewerWindow.h"

#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>

namespace {

// Whether Qt Print Support is mapped into this process.
bool printSupportLoaded() {
    // Looks for the library's file name in this process's memory map, so the check needs a system
    // with /proc; a file that fails to open counts as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

void clickPrint(ViewerWindow& window) {
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
}

} // namespace

// The viewer's Print button opens the printer code as a module on the
// first print; a module that can't be opened is told, not a crash.
class TestPrintingModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test makes a window, so the print code that Qt loads later sees these
    // settings.
    void initTestCase() {
        // No printer of this machine receives a listing: Qt finds none.
        qputenv("CUPS_SERVER", "/nonexistent/no-printers-in-tests");
        qputenv("PRINTER", "");
    }
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        // One log entry, so the viewer has a row for Print to send.
        ReportsFixture::Row call;
        call.date = QDate(2000, 3, 13);
        QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), {call}));
        Dialogs::resetTestState();
        // Dialogs with no queued answer are dismissed at once, so a print's message never blocks
        // the test; takeShownTexts then returns what each click showed.
        Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
    }
    void cleanup() {
        Dialogs::setTestMode(false);
        Dialogs::resetTestState();
        m_folder.reset();
    }

    void printerCodeLoadsOnTheFirstPrint();
    void unusableModuleIsTold_data();
    void unusableModuleIsTold();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    // Built with the test object, so every message text compared below is the English one.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestPrintingModule::printerCodeLoadsOnTheFirstPrint() {
    // Replaces the process-wide module with the one file the build made, before the window exists
    // or any click happens.
    PrintingModule::program() = PrintingModule({QStringLiteral(LT_BUILT_PRINTING_MODULE)});
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window opens without the printing library; only the first click may bring it in.
    QVERIFY(!printSupportLoaded());

    clickPrint(window);
    QVERIFY(printSupportLoaded());
    QStringList shown = Dialogs::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    // No printer is reachable, so the module itself answers with exactly one message.
    QVERIFY2(shown[0].startsWith(QStringLiteral("There is no printer")), qPrintable(shown[0]));

    // The module stays open: the next print goes straight to it.
    clickPrint(window);
    shown = Dialogs::takeShownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("There is no printer")), qPrintable(shown[0]));
}

void TestPrintingModule::unusableModuleIsTold_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("told");
    const QString missing = QStringLiteral("/nonexistent/tallyscope-printing.so");
    const QString notALibrary = QStringLiteral("%1/notalibrary.so").arg(QDir::tempPath());
    const QString noEntry =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    QTest::newRow("missing") << QStringList{missing} << missing;
    QTest::newRow("not a library") << QStringList{notALibrary} << notALibrary;
    QTest::newRow("no entry") << QStringList{noEntry}
                              << QStringLiteral("tallyscopePrintShownEntries");
    // A broken module beside the program says more than none installed.
    QTest::newRow("broken, then missing") << QStringList{notALibrary, missing} << notALibrary;
}

void TestPrintingModule::unusableModuleIsTold() {
    QFETCH(QStringList, files);
    QFETCH(QString, told);
    // Every row writes this text file, so the "not a library" rows find a file that exists but
    // cannot be loaded.
    QFile notALibrary(QStringLiteral("%1/notalibrary.so").arg(QDir::tempPath()));
    QVERIFY(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library\n");
    notALibrary.close();

    PrintingModule::program() = PrintingModule(files);
    ViewerWindow window;
    window.show();
    // Both clicks must show the same single message, so a failed open is told again on each later
    // print, not just on the first one.
    for (int click = 0; click < 2; ++click) {
        clickPrint(window);
        const QStringList shown = Dialogs::takeShownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Printing is not available: ")),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(told), qPrintable(shown[0]));
    }
    notALibrary.remove();
}

QTEST_MAIN(TestPrintingModule)
#include "tst_printingmodule.moc"
