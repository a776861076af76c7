// SPDX-License-Identifier: GPL-3.0-or-later
// tallyscope as the desktop sees it: a log named on the command line
// (tallyscope FILE) shown and saved in place, and the program's identity
// (desktop entry id, every window's icon).
#include "Dialogs.h"
#include "LogFixture.h"
#include "ProgramIdentity.h"
#include "TempDataFolder.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the log viewer window on a log given by path and checks the program-wide identity. A log
// outside the data folder is shown, edited and saved back to its own path, while a second log in
// the data folder stays byte-for-byte the same. After ProgramIdentity::apply, the desktop file
// name is set and new windows carry a non-null icon. init gives each test a fresh temporary data
// folder and turns on Dialogs test mode, where a dialog with no queued answer is dismissed.
// cleanup undoes both in reverse order. bytesOf returns an empty array when the file cannot be
// opened.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two logs get different dates and connection names, so the data-folder log can never be
// mistaken for the log opened by path.
const QList<LogFixture::Row> kOwnRows = {{QDate(2000, 3, 13), 1.50, "Default", "MyISP", false}};
const QList<LogFixture::Row> kOldRows = {{QDate(1999, 1, 4), 2.00, "Default", "OldISP", false},
                                         {QDate(1999, 1, 5), 3.00, "Default", "OldISP", true},
                                         {QDate(1999, 1, 6), 4.00, "Default", "OldISP", false}};

} // namespace

class TestOpenedLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void namedLogIsShownAndSavedInPlace();
    void everyWindowHasTheProgramsIcon();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestOpenedLog::init() {
    m_folder = std::make_unique<TempDataFolder>();
    // Questions and answers left over from an earlier test are cleared before test mode starts, so
    // queueAnswer and takeShownTexts only see this test's dialogs.
    Dialogs::resetTestState();
    Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
}

void TestOpenedLog::cleanup() {
    Dialogs::setTestMode(false);
    Dialogs::resetTestState();
    m_folder.reset();
}

// The user's own log in the data folder is not touched.
void TestOpenedLog::namedLogIsShownAndSavedInPlace() {
    const QString ownLog = m_folder->file(QStringLiteral("log.dat"));
    QVERIFY(LogFixture::writeLog(ownLog, kOwnRows));
    const QByteArray ownBytes = bytesOf(ownLog);
    QTemporaryDir elsewhere;
    const QString oldLog = elsewhere.filePath(QStringLiteral("old log.dat"));
    QVERIFY(LogFixture::writeLog(oldLog, kOldRows));

    {
        ViewerWindow window(oldLog);
        QCOMPARE(window.windowTitle(), QStringLiteral("Linktally log viewer - ") + oldLog);
        QCOMPARE(window.view().log().entryCount(), 3);
        QCOMPARE(window.view().log().cost(1), 2.00);
        // Rows count from 1, so row 2 is the 2.00 entry, which leaves costs 2.00 and 4.00. That is
        // why the saved log has 2 entries and cost(2) is 4.00.
        window.view().deleteEntries({2});
        Dialogs::queueAnswer(QMessageBox::Yes); // "Save changes to log file?"
        // close() returns true only if the window really closed; the queued Yes makes it save
        // before that.
        QVERIFY(window.close());
    }
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Save changes to log file?"});
    const LinktallyLog saved(oldLog);
    QCOMPARE(saved.entryCount(), 2);
    QCOMPARE(saved.cost(2), 4.00);
    // The own log matching its bytes from before the save shows that the save wrote to oldLog
    // alone.
    QCOMPARE(bytesOf(ownLog), ownBytes);

    // A window built without a path uses the plain title, with no path after it.
    const ViewerWindow own;
    QCOMPARE(own.windowTitle(), QStringLiteral("Linktally log viewer"));
}

void TestOpenedLog::everyWindowHasTheProgramsIcon() {
    // Checked before apply, so any icon seen afterwards must come from ProgramIdentity::apply.
    QVERIFY(QApplication::windowIcon().isNull());
    ProgramIdentity::apply();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.linktally.Tallyscope"));
    const ViewerWindow window;
    // An empty icon gives a null pixmap, so these two checks show that both a new window and a
    // plain message box pick up the application icon.
    QVERIFY(!window.windowIcon().pixmap(32).isNull());
    QMessageBox box;
    QVERIFY(!box.windowIcon().pixmap(32).isNull());
}

QTEST_MAIN(TestOpenedLog)
#include "tst_openedlog.moc"
