// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportDialog.h"
#include "LocaleGuard.h"
#include "ProgressAnswer.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using ReportsFixture::Row;

// Registers Then with Qt's meta-type system so it can be a QTest data column and be read back by
// QFETCH in exportBesideTheWindow.
Q_DECLARE_METATYPE(ProgressAnswer::Then)

namespace {

// Two rows with different profiles and ISPs, one with a comment and one without. In the export,
// 2401 s shows as 00:40:01 and 123.456 as 123.46; 30 s shows as 00:00:30 and 0.5 as " 00.50".
const QList<Row> kRows = {
    {QDate(2000, 3, 15), 2401, 123.456, "Default", "MyISP", false, "called twice"},
    {QDate(2000, 3, 16), 30, 0.5, "Work", "LongerISP", false, ""},
};

// Answers the Save As dialog with a fixed choice and records messages.
struct ScriptedPrompts {
    // Path that Save As returns. Left empty, the prompt reads as a cancelled Save As, which
    // cancelledSaveAsClosesQuietly relies on.
    std::optional<QString> file;
    // Every message box text the dialog raised, in order, so a test can check that none or exactly
    // one appeared.
    QStringList messages;
    // Both lambdas capture this, so the ScriptedPrompts must outlive the dialog that holds them.
    // file is read when the prompt runs, not when prompts() is called.
    ReportPrompts prompts() {
        return {[this](QWidget*) { return file; },
                [this](QWidget*, const QString& text, QMessageBox::Icon) { messages << text; }};
    }
};

// Looks the control up by object name and stops the whole run with qFatal if it is absent, so a
// renamed control fails loudly instead of being dereferenced as null.
template <typename W> W* child(const QWidget& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

} // namespace

class TestExportDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh folder and a log of kRows written to log.dat inside it.
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        m_shown = std::make_unique<ReportsFixture::ShownLog>(m_folder->file("log.dat"), kRows);
    }
    // Released in reverse order of creation, so the log goes before the folder that holds its
    // file.
    void cleanup() {
        m_shown.reset();
        m_folder.reset();
    }

    void controlsAtOpening();
    void layoutChoiceSwitchesTheOtherControls();
    void okWritesTheChosenLayout();
    void cancelledSaveAsClosesQuietly();
    void unwritableFileKeepsTheDialogOpen();
    void exportBesideTheWindow_data();
    void exportBesideTheWindow();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<ReportsFixture::ShownLog> m_shown;
    // Fixes the locale so dates read day/month/year in the expected texts.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestExportDialog::controlsAtOpening() {
    ScriptedPrompts answers;
    ExportDialog dialog(m_shown->view, answers.prompts());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export log"));
    struct Expected {
        const char* name;
        const char* caption;
        bool checked, enabled;
    };
    // At opening the human-readable layout is chosen, so both delimiter buttons are disabled while
    // totals and comments start unticked.
    const Expected controls[] = {{"optHumanMachine(0)", "Human readable format", true, true},
                                 {"optHumanMachine(1)", "Machine readable format", false, true},
                                 {"chkTotals", "Include totals", false, true},
                                 {"chkComments", "Include Comments", false, true},
                                 {"optCommaTab(0)", "Comma delimited", true, false},
                                 {"optCommaTab(1)", "Tab delimited", false, false}};
    for (const Expected& c : controls) {
        const auto* button = child<QAbstractButton>(dialog, c.name);
        QCOMPARE(button->text(), QString::fromLatin1(c.caption));
        QVERIFY2(button->isChecked() == c.checked, c.name);
        QVERIFY2(button->isEnabled() == c.enabled, c.name);
    }
    QCOMPARE(child<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("Cancel"));
}

void TestExportDialog::layoutChoiceSwitchesTheOtherControls() {
    ScriptedPrompts answers;
    ExportDialog dialog(m_shown->view, answers.prompts());
    dialog.show();
    QTest::mouseClick(child<QCheckBox>(dialog, "chkTotals"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(dialog, "optHumanMachine(1)"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(dialog, "chkTotals")->isEnabled());
    QVERIFY(child<QRadioButton>(dialog, "optCommaTab(0)")->isEnabled());
    QVERIFY(child<QRadioButton>(dialog, "optCommaTab(1)")->isEnabled());
    // Totals stays ticked on screen but options() leaves it out while the machine layout is
    // chosen. Switching back brings it into options() again.
    QVERIFY(!dialog.options().totals); // ticked, but not part of this layout
    QTest::mouseClick(child<QRadioButton>(dialog, "optHumanMachine(0)"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>(dialog, "chkTotals")->isEnabled());
    QVERIFY(!child<QRadioButton>(dialog, "optCommaTab(0)")->isEnabled());
    QVERIFY(dialog.options().totals);
}

void TestExportDialog::okWritesTheChosenLayout() {
    ScriptedPrompts answers;
    answers.file = m_folder->file("out.txt");
    ExportDialog dialog(m_shown->view, answers.prompts());
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(dialog, "optHumanMachine(1)"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(dialog, "optCommaTab(1)"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(dialog, "chkComments"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    // A tab-delimited machine export with comments gives one CRLF line per row (date, start, end,
    // duration, cost, profile, ISP, comment) followed by an empty line; no message is shown.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(answers.messages.isEmpty());
    QCOMPARE(
        ReportsFixture::readFile(*answers.file),
        QByteArray(
            "15/03/2000\t14:05:09\t14:45:10\t00:40:01\t123.46\tDefault\tMyISP\tcalled twice\r\n"
            "16/03/2000\t14:05:09\t14:45:10\t00:00:30\t 00.50\tWork\tLongerISP\t\r\n\r\n"));
}

// answers.file stays empty, so OK meets a cancelled Save As: the dialog hides with Rejected and
// shows nothing.
void TestExportDialog::cancelledSaveAsClosesQuietly() {
    ScriptedPrompts answers;
    ExportDialog dialog(m_shown->view, answers.prompts());
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(answers.messages.isEmpty());
}

void TestExportDialog::unwritableFileKeepsTheDialogOpen() {
    ScriptedPrompts answers;
    // The path runs through an existing regular file, so no file can be created there and the
    // write fails.
    answers.file = m_folder->file("log.dat") + "/out.txt"; // under a file
    ExportDialog dialog(m_shown->view, answers.prompts());
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    // The failure is told once, and the dialog stays open for another choice.
    QCOMPARE(answers.messages, QStringList{"Unable to create file."});
    QVERIFY(dialog.isVisible());
}

void TestExportDialog::exportBesideTheWindow_data() {
    QTest::addColumn<ProgressAnswer::Then>("then");
    QTest::addColumn<bool>("fileThere");
    // 0 keeps the two-row log from init; any other count replaces it with that many rows
    // alternating between kRows.
    QTest::addColumn<int>("entries"); // 0: the two rows
    QTest::newRow("let run") << ProgressAnswer::Then::LetRun << false << 0;
    QTest::newRow("cancelled, no file") << ProgressAnswer::Then::Cancel << false << 0;
    QTest::newRow("cancelled over a file") << ProgressAnswer::Then::Cancel << true << 0;
    // Long enough to be made on several threads beside the window.
    QTest::newRow("long, let run") << ProgressAnswer::Then::LetRun << false << 40000;
}

// The export runs beside the window and shows its progress with a Cancel
// button. A cancelled export leaves no file, or the old one as it was, and
// keeps the dialog open for another try. Keys sent to the dialog meanwhile
// change nothing, and it does not close; a window that opens meanwhile (a
// message) can be answered.
void TestExportDialog::exportBesideTheWindow() {
    QFETCH(ProgressAnswer::Then, then);
    QFETCH(bool, fileThere);
    QFETCH(int, entries);
    if (entries > 0) {
        QList<Row> rows;
        for (int n = 0; n < entries; ++n)
            rows.append(kRows[n % 2]);
        // Replaces the log from init; cleanup still releases it.
        m_shown = std::make_unique<ReportsFixture::ShownLog>(m_folder->file("long.dat"), rows);
        QVERIFY(m_shown->written);
    }
    ScriptedPrompts answers;
    answers.file = m_folder->file("out.txt");
    // Known content, so a cancelled export over an existing file can be shown to leave it byte for
    // byte.
    const QByteArray old("an older file\n");
    if (fileThere) {
        QFile file(*answers.file);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    ExportDialog dialog(m_shown->view, answers.prompts());
    dialog.show();
    auto* comments = child<QCheckBox>(dialog, "chkComments");
    // Declared outside the block so the extra window outlives the ProgressAnswer and is destroyed
    // only at the end of the test.
    std::unique_ptr<QPushButton> openedMeanwhile;
    bool answeredMeanwhile = false;
    {
        // Runs while the export waits at its first report: presses Space on Comments, tries to
        // close the dialog, then opens and clicks a separate top-level button.
        const ProgressAnswer answer(then, [&](QProgressDialog&) {
            QTest::keyClick(comments, Qt::Key_Space);
            dialog.close();
            openedMeanwhile = std::make_unique<QPushButton>(QStringLiteral("OK"));
            QObject::connect(openedMeanwhile.get(), &QPushButton::clicked,
                             [&] { answeredMeanwhile = true; });
            openedMeanwhile->show();
            QTest::mouseClick(openedMeanwhile.get(), Qt::LeftButton);
        });
        // The checks right after the click rely on the progress dialog having been met before the
        // click returns.
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(answer.label(), QStringLiteral("Exporting the log..."));
        QVERIFY(answer.offeredCancel());
    }
    // The Space press during the export did not tick Comments.
    QVERIFY(!comments->isChecked());
    QVERIFY(answeredMeanwhile);
    QVERIFY(answers.messages.isEmpty());
    if (then == ProgressAnswer::Then::LetRun) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QBuffer expected;
        QVERIFY(expected.open(QIODevice::WriteOnly));
        // Builds the expected bytes by writing the same view with the dialog's final options to a
        // buffer, so the 40000-row case needs no spelled-out text.
        QVERIFY(ExportText::write(m_shown->view, dialog.options(), expected));
        QCOMPARE(ReportsFixture::readFile(*answers.file), expected.data());
        return;
    }
    // A cancelled export leaves the dialog open for another try.
    QVERIFY(dialog.isVisible());
    if (fileThere)
        QCOMPARE(ReportsFixture::readFile(*answers.file), old);
    else
        QVERIFY(!QFile::exists(*answers.file));
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
