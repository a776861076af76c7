// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "LogFixture.h"
#include "LogTableModel.h"
#include "MountOver.h"
#include "ProgressAnswer.h"
#include "TempDataFolder.h"
#include "Translations.h"
#include "ViewerSettings.h"
#include "ViewerWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using LogFixture::Row;

// 2000-03-13 is a Monday.
const QList<Row> kRows = {
    {QDate(2000, 3, 13), 1.50, "Default", "MyISP", false, 60},  // 1
    {QDate(2000, 3, 14), 1.51, "Default", "myisp", false, 60},  // 2
    {QDate(2000, 3, 15), 0.20, "Work", "MyISP", true, 60},      // 3
    {QDate(2000, 3, 15), 100.00, "Work", "Other", false, 60},   // 4
    {QDate(2000, 3, 19), 20.00, "Default", "MyISP", false, 60}, // 5
    {QDate(2000, 3, 20), 0.00, "Work", "MyISP", false, 60},     // 6
};

// Reads a stored setting under the viewer's program key, the same key the window uses, so a test
// can check what the window wrote on close.
QString registryText(const QString& name) {
    return LogFixture::registryText(ViewerSettings::programKey(), name);
}

// Stores a setting under the viewer's program key before a window is built, so the window reads it
// at construction.
void setRegistryText(const QString& name, const QString& value) {
    LogFixture::setRegistryText(ViewerSettings::programKey(), name, value);
}

// Chooses how a filters() row sets its filter: tick a date box and type a date, type into the cost
// box, type into the profile drop-down, or pick a connection from the list with the mouse.
enum class Action { TickBefore, TickAfter, TypeCost, TypeProfile, ChooseConnection };

// A key that ends what was typed: Return, or Enter on the keypad.
struct EndKey {
    Qt::Key key;
    // Keypad Enter is sent with Qt::KeypadModifier, so it arrives as a person's keypad key and not
    // as plain Enter.
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry these two types through data-driven rows.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(EndKey)

class TestViewerWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh data folder holding log.dat with the six rows of kRows.
    void init();
    // Destroys the window before dialogs leave test mode and before the folder goes, so anything
    // the window does as it is destroyed still meets scripted dialogs and an existing folder.
    void cleanup();

    void controlsAndCaptions();
    void filters_data();
    void filters();
    void enterInAFilterBoxRefreshes_data();
    void enterInAFilterBoxRefreshes();
    void showPairKeepsOneTicked();
    void invalidDateKeepsTheList();
    void sortingByHeader();
    void deleteRows3And5WithTheDeleteKey();
    void editCommentsThenSaveOnClose();
    void saveOnCloseShowsItsProgress();
    void cancelledCommentChangesNothing();
    void failedSaveKeepsTheWindowOpen();
    void logThatIsNotAFileIsToldAtOnce();
    void logWithAByteOrderMarkKeepsItsFirstRecord();
    void saveToAReadOnlyFolderSaysSo();
    void unwritableSettingsAreReportedOnce();
    void placement_data();
    void placement();
    void filterValuesSurviveARestart();
    void anyIsStoredInEnglishWhateverTheLanguage();
    void aboutWindow();

private:
    // Finds a control by object name and ends the whole run with qFatal if it is absent, so a
    // renamed control fails loudly instead of dereferencing null.
    template <typename T> T* child(const QString& name) {
        T* widget = m_window->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // Gives the 1-based log entry numbers in the table's display order, matching the numbers in
    // kRows' comments, e.g. {6, 5, 4, 3, 2, 1} for the newest-first start.
    QList<qsizetype> shownRows();
    // Selects the whole table rows whose log entry number is in the list, after dropping any
    // earlier selection.
    void selectLogIndexes(const QList<qsizetype>& indexes);
    void typeInto(QWidget* box, const QString& text, EndKey end = {Qt::Key_Return, {}});
    void chooseFrom(QComboBox* combo, const QString& item);
    // Building the window loads the log and fills the list, so tests that only read the list need
    // not show it; tests that type or click show it and wait for it to become active first.
    void openWindow();

    // Owns the temporary data folder. Reset in cleanup() after the window is gone.
    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<ViewerWindow> m_window;
    // Holds the en_GB locale for the test object's life; expected texts such as 20/03/2000 and
    // $00.00 are written for it.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestViewerWindow::init() {
    m_folder = std::make_unique<TempDataFolder>();
    QVERIFY(LogFixture::writeLog(m_folder->file("log.dat"), kRows));
    // Clears queued answers and recorded dialog texts left by an earlier test, so takeShownTexts()
    // sees only this test's dialogs.
    Dialogs::resetTestState();
    // In test mode a dialog with no queued answer is dismissed instead of waiting for a person, so
    // an unexpected prompt cannot hang the run.
    Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
}

void TestViewerWindow::cleanup() {
    m_window.reset();
    Dialogs::setTestMode(false);
    Dialogs::resetTestState();
    m_folder.reset();
}

void TestViewerWindow::openWindow() {
    m_window = std::make_unique<ViewerWindow>();
}

QList<qsizetype> TestViewerWindow::shownRows() {
    auto* model = static_cast<LogTableModel*>(child<QTableView>("lstLogView")->model());
    QList<qsizetype> rows;
    // The model maps each displayed row to its log entry, so the result follows sorting and
    // filtering.
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->logIndex(row);
    return rows;
}

void TestViewerWindow::selectLogIndexes(const QList<qsizetype>& indexes) {
    auto* list = child<QTableView>("lstLogView");
    auto* model = static_cast<LogTableModel*>(list->model());
    // Cleared first because Select adds to the selection; without this a previous call's rows
    // would stay selected.
    list->clearSelection();
    // Matching by log entry number rather than table row makes the call independent of the current
    // sort order and filters.
    for (int row = 0; row < model->rowCount(); ++row)
        if (indexes.contains(model->logIndex(row)))
            list->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Types over the text of a box as a person does: the keys go to the box
// that has the keyboard focus (a drop-down, not the line edit inside it).
void TestViewerWindow::typeInto(QWidget* box, const QString& text, EndKey end) {
    box->setFocus();
    // Fails early if focus did not land, which happens when the window is not active; the keys
    // would otherwise go elsewhere and the test would check an unchanged list.
    QCOMPARE(QApplication::focusWidget(), box);
    // Ctrl+A selects the box's current text so the typed text replaces it, e.g. "$00.00" becomes
    // "$1.50" rather than "$00.00$1.50".
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    // The end key commits the text: Return or keypad Enter applies it at once, Tab applies it by
    // leaving the box.
    QTest::keyClick(box, end.key, end.modifiers);
}

// Opens the drop-down's list and clicks the item.
void TestViewerWindow::chooseFrom(QComboBox* combo, const QString& item) {
    // Exact, case-sensitive matching is needed because the connection list holds both "MyISP" and
    // "myisp"; a loose match would pick the first.
    const int row = combo->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY(row >= 0);
    // Builds the style option for this drop-down so the style can report where its arrow is drawn,
    // whichever style is in use.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    // Clicking the arrow opens the popup list as a person would.
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* list = combo->view();
    // The popup is a separate window; its item rectangles are only valid once it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect itemRect = list->visualRect(list->model()->index(row, 0));
    // An open list takes no click quicker than a double click: a person's
    // release of the opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Clicks the centre of the item's rectangle in the list viewport, which is where the popup
    // takes mouse input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    // The popup closes once it accepts the click; waiting for that shows the choice was taken
    // before the rows are compared.
    QTRY_VERIFY(!list->window()->isVisible());
}

void TestViewerWindow::controlsAndCaptions() {
    openWindow();
    QCOMPARE(m_window->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Linktally log viewer"));
    QCOMPARE(child<QGroupBox>("Frame1")->title(), QStringLiteral("Only show log entries:"));
    QCOMPARE(child<QCheckBox>("chkShowSuccessful")->text(),
             QStringLiteral("Show successful dials"));
    QCOMPARE(child<QCheckBox>("chkShowFailes")->text(), QStringLiteral("Show failed dials"));
    // Both outcome filters start ticked, so failed and successful dials both show.
    QVERIFY(child<QCheckBox>("chkShowSuccessful")->isChecked() &&
            child<QCheckBox>("chkShowFailes")->isChecked());
    // The date filters start off, with their drop-downs disabled until ticked.
    QVERIFY(!child<QCheckBox>("chkAfter")->isChecked() &&
            !child<QComboBox>("cboAfter")->isEnabled());
    QVERIFY(!child<QCheckBox>("chkBefore")->isChecked() &&
            !child<QComboBox>("cboBefore")->isEnabled());
    for (const char* name : {"frmTotals", "frmButtons1", "frmButtons2"})
        QVERIFY(child<QWidget>(name));
    QCOMPARE(child<QPushButton>("cmdExport")->text(), QStringLiteral("Export log"));
    QCOMPARE(child<QPushButton>("cmdStatistics")->text(), QStringLiteral("Statistics"));
    QCOMPARE(child<QPushButton>("cmdPrint")->text(), QStringLiteral("Print"));
    QCOMPARE(child<QPushButton>("cmdAbout")->text(), QStringLiteral("About"));
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("Exit"));

    auto* profiles = child<QComboBox>("cboProfile");
    // "Any" heads the profile list and is the starting choice; the profiles from the log follow
    // it.
    QCOMPARE(profiles->currentText(), QStringLiteral("Any"));
    QCOMPARE(profiles->itemText(0), QStringLiteral("Any"));
    QCOMPARE(profiles->itemText(1), QStringLiteral("Default"));
    auto* connections = child<QComboBox>("cboDunCon");
    QStringList names;
    for (int i = 0; i < connections->count(); ++i)
        names << connections->itemText(i);
    // Connection names differing only in case stay separate entries, though filtering by either
    // shows both (see filters_data()).
    QCOMPARE(names, (QStringList{"Any", "MyISP", "myisp", "Other"}));

    const QDate today = QDate::currentDate();
    auto* before = child<QComboBox>("cboBefore");
    // Thirty-one dates: today first, down to thirty days back at item 30.
    QCOMPARE(before->count(), 31);
    QCOMPARE(before->currentText(), today.toString("dd/MM/yyyy"));
    QCOMPARE(before->itemText(30), today.addDays(-30).toString("dd/MM/yyyy"));
    auto* after = child<QComboBox>("cboAfter");
    QCOMPARE(after->count(), 31);
    QCOMPARE(after->itemText(0), today.addDays(-30).toString("dd/MM/yyyy"));
    // The starting text is a calendar month back, which need not be any item: on 15/03/2024 item 0
    // is 14/02/2024 and the text is 15/02/2024.
    QCOMPARE(after->currentText(), today.addMonths(-1).toString("dd/MM/yyyy"));
    // Cost threshold starts at zero, written with two whole digits.
    QCOMPARE(child<QLineEdit>("txtCost")->text(), QStringLiteral("$00.00"));

    auto* list = child<QTableView>("lstLogView");
    QStringList titles;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        titles << list->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, LogView::columnTitles());
    // Newest date first; entries 3 and 4 share 15/03/2000 and 4 shows above 3.
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 3, 2, 1})); // newest first at start
    // Six entries of 60 seconds each: 360 s, shown as 00:06:00.
    QCOMPARE(child<QLabel>("lblTotalTime")->text(), QStringLiteral("00:06:00"));
    // 1.50 + 1.51 + 0.20 + 100.00 + 20.00 + 0.00 = 123.21.
    QCOMPARE(child<QLabel>("lblTotalCost")->text(), QStringLiteral("$123.21"));
    // The date column adds the short weekday; 20/03/2000 is a week after the Monday noted at
    // kRows.
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("20/03/2000 (Mon)"));
}

void TestViewerWindow::filters_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("shown");
    // Before 15/03/2000 keeps entries dated on that day too: 1 and 2 earlier, 3 and 4 on the 15th.
    QTest::newRow("before includes its own date")
        << Action::TickBefore << "15/03/2000" << QList<qsizetype>{4, 3, 2, 1};
    QTest::newRow("after includes its own date")
        << Action::TickAfter << "19/03/2000" << QList<qsizetype>{6, 5};
    // Only costs above the threshold show: 1.51, 100.00 and 20.00 (entries 2, 4, 5); entry 1 at
    // exactly 1.50 is hidden.
    QTest::newRow("threshold 1.50 hides 1.50, shows 1.51")
        << Action::TypeCost << "$1.50" << QList<qsizetype>{5, 4, 2};
    // Text that is no amount leaves every row shown, and filters() also checks no dialog appears
    // for it.
    QTest::newRow("threshold of letters")
        << Action::TypeCost << "cheap" << QList<qsizetype>{6, 5, 4, 3, 2, 1};
    QTest::newRow("profile ALL") << Action::TypeProfile << "ALL"
                                 << QList<qsizetype>{6, 5, 4, 3, 2, 1};
    QTest::newRow("profile any") << Action::TypeProfile << "any"
                                 << QList<qsizetype>{6, 5, 4, 3, 2, 1};
    // Profile matching ignores case: "work" selects the three "Work" entries 3, 4 and 6.
    QTest::newRow("profile work") << Action::TypeProfile << "work" << QList<qsizetype>{6, 4, 3};
    // Connection matching ignores case: either spelling shows entries 1, 2, 3, 5 and 6, leaving
    // out only "Other".
    QTest::newRow("connection MyISP chosen")
        << Action::ChooseConnection << "MyISP" << QList<qsizetype>{6, 5, 3, 2, 1};
    QTest::newRow("connection myisp chosen")
        << Action::ChooseConnection << "myisp" << QList<qsizetype>{6, 5, 3, 2, 1};
}

void TestViewerWindow::filters() {
    QFETCH(Action, action);
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, shown);
    openWindow();
    // Shown and active first because typeInto() and chooseFrom() need keyboard focus and visible
    // popups.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    switch (action) {
    case Action::TickBefore:
    case Action::TickAfter: {
        const bool before = action == Action::TickBefore;
        auto* tick = child<QCheckBox>(before ? "chkBefore" : "chkAfter");
        auto* combo = child<QComboBox>(before ? "cboBefore" : "cboAfter");
        // Ticking the box enables its drop-down; typing into a disabled box would fail the focus
        // check in typeInto().
        QTest::mouseClick(tick, Qt::LeftButton);
        QVERIFY(combo->isEnabled());
        typeInto(combo, text);
        break;
    }
    case Action::TypeCost:
        // The cost box is a plain line edit and is ended with Tab, so its filter applies when
        // focus leaves it.
        typeInto(child<QLineEdit>("txtCost"), text, {Qt::Key_Tab, {}});
        break;
    case Action::TypeProfile:
        typeInto(child<QComboBox>("cboProfile"), text);
        break;
    case Action::ChooseConnection:
        chooseFrom(child<QComboBox>("cboDunCon"), text);
        break;
    }
    QCOMPARE(shownRows(), shown);
    // No filter value in these rows, including "cheap", may raise a dialog.
    QCOMPARE(Dialogs::takeShownTexts(), QStringList());
}

void TestViewerWindow::enterInAFilterBoxRefreshes_data() {
    QTest::addColumn<QString>("box");
    // Empty for drop-downs with no check box; the date boxes must be ticked before they accept
    // focus.
    QTest::addColumn<QString>("tick"); // the box's check box, if it has one
    QTest::addColumn<QString>("text");
    QTest::addColumn<EndKey>("end");
    QTest::addColumn<QList<qsizetype>>("shown");
    const std::pair<const char*, EndKey> keys[] = {
        {"Return", {Qt::Key_Return, {}}}, {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier}}};
    for (const auto& [keyName, key] : keys) {
        QTest::addRow("profile, %s", keyName)
            << "cboProfile" << QString() << "work" << key << QList<qsizetype>{6, 4, 3};
        // "Other" belongs to entry 4 alone.
        QTest::addRow("connection, %s", keyName)
            << "cboDunCon" << QString() << "Other" << key << QList<qsizetype>{4};
        QTest::addRow("after, %s", keyName) << "cboAfter"
                                            << "chkAfter"
                                            << "19/03/2000" << key << QList<qsizetype>{6, 5};
        QTest::addRow("before, %s", keyName) << "cboBefore"
                                             << "chkBefore"
                                             << "15/03/2000" << key << QList<qsizetype>{4, 3, 2, 1};
    }
}

// Enter in a drop-down refreshes the list at once, not only when the box is left.
void TestViewerWindow::enterInAFilterBoxRefreshes() {
    QFETCH(QString, box);
    QFETCH(QString, tick);
    QFETCH(QString, text);
    QFETCH(EndKey, end);
    QFETCH(QList<qsizetype>, shown);
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Ticks the date filter first so its drop-down is enabled.
    if (!tick.isEmpty())
        QTest::mouseClick(child<QCheckBox>(tick), Qt::LeftButton);
    auto* combo = child<QComboBox>(box);
    typeInto(combo, text, end);
    // Focus stays in the drop-down after Enter, so the changed list must come from the key itself
    // and not from focus leaving the box.
    QCOMPARE(QApplication::focusWidget(), combo); // still in the box
    QCOMPARE(shownRows(), shown);
    QCOMPARE(Dialogs::takeShownTexts(), QStringList());
}

void TestViewerWindow::showPairKeepsOneTicked() {
    openWindow();
    auto* successful = child<QCheckBox>("chkShowSuccessful");
    auto* failed = child<QCheckBox>("chkShowFailes");
    QTest::mouseClick(failed, Qt::LeftButton);
    // Unticking failed dials hides entry 3, the only failed dial.
    QVERIFY(!failed->isChecked() && successful->isChecked());
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 2, 1}));
    QTest::mouseClick(successful, Qt::LeftButton);
    // Unticking the other box as well ticks failed dials again, so the two are never both off and
    // only entry 3 shows.
    QVERIFY(failed->isChecked() && !successful->isChecked());
    QCOMPARE(shownRows(), QList<qsizetype>{3});
    // The totals follow the filter: only entry 3's 0.20.
    QCOMPARE(child<QLabel>("lblTotalCost")->text(), QStringLiteral("$00.20"));
}

void TestViewerWindow::invalidDateKeepsTheList() {
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A cost of 5 first narrows the list to entries 5 and 4, so an unchanged list below shows the
    // filter was kept, not reset.
    typeInto(child<QLineEdit>("txtCost"), "5", {Qt::Key_Tab, {}});
    const QList<qsizetype> before = shownRows();
    QTest::mouseClick(child<QCheckBox>("chkBefore"), Qt::LeftButton);
    // Ticking brings no dialog; the date the box already holds is valid.
    QCOMPARE(Dialogs::takeShownTexts(), QStringList());
    auto* combo = child<QComboBox>("cboBefore");
    // 31/02/2000 is no real date.
    typeInto(combo, "31/02/2000");
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Invalid date."});
    QCOMPARE(shownRows(), before);
    // Focus stays in the drop-down or the line edit inside it, so the user can correct the date at
    // once.
    QVERIFY(combo->hasFocus() || combo->lineEdit()->hasFocus());
}

void TestViewerWindow::sortingByHeader() {
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QHeaderView* header = child<QTableView>("lstLogView")->horizontalHeader();
    // Clicks five pixels into the column's header section, at half the header's height, which
    // sorts by that column.
    auto clickHeader = [&](LogColumn column) {
        const int section = int(column);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    const QList<qsizetype> first = shownRows();
    // The first click on the date column sorts oldest first.
    clickHeader(LogColumn::Date);
    QCOMPARE(shownRows(), (QList<qsizetype>{1, 2, 3, 4, 5, 6}));
    // A second click on the same column reverses the order, back to newest first.
    clickHeader(LogColumn::Date);
    QCOMPARE(shownRows(), first);
    clickHeader(LogColumn::Cost); // descending now, by text: "$20.00" above "$100.00"
    QCOMPARE(shownRows(), (QList<qsizetype>{5, 4, 2, 1, 3, 6}));
    clickHeader(LogColumn::Cost);
    // The reverse of the text order above: entry 6 (0.00) first, entry 5 (20.00) last.
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 3, 1, 2, 4, 5}));
    // Header sorting only reorders the table; the view's own list of shown entries keeps the order
    // of its last refresh.
    QCOMPARE(m_window->view().shownIndexes(), first); // the figures keep the refresh's order
}

void TestViewerWindow::deleteRows3And5WithTheDeleteKey() {
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* list = child<QTableView>("lstLogView");
    // The list takes focus so the Delete key reaches it.
    list->setFocus();
    selectLogIndexes({3, 5});
    Dialogs::queueAnswer(QMessageBox::No);
    // Deletion acts on the key's release, so a release alone is sent.
    QTest::keyRelease(list, Qt::Key_Delete);
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Delete selected log entries?"});
    // Answering No leaves all six entries and the log unmarked as changed.
    QCOMPARE(m_window->view().log().entryCount(), 6);
    QVERIFY(!m_window->view().logChanged());

    Dialogs::queueAnswer(QMessageBox::Yes);
    QTest::keyRelease(list, Qt::Key_Delete);
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Delete selected log entries?"});
    const LinktallyLog& log = m_window->view().log();
    // Entries are renumbered after deletion; reading 1 to entryCount() gives the remaining costs
    // in file order.
    QList<double> costs;
    for (qsizetype i = 1; i <= log.entryCount(); ++i)
        costs << log.cost(i);
    // Entries 3 (0.20) and 5 (20.00) are gone.
    QCOMPARE(costs, (QList<double>{1.50, 1.51, 100.00, 0.00}));
    QCOMPARE(shownRows(), (QList<qsizetype>{4, 3, 2, 1}));
    // 1.50 + 1.51 + 100.00 + 0.00 = 103.01.
    QCOMPARE(child<QLabel>("lblTotalCost")->text(), QStringLiteral("$103.01"));
    QVERIFY(m_window->view().logChanged());

    selectLogIndexes({2});
    Dialogs::queueAnswer(QMessageBox::No);
    QTest::keyRelease(list, Qt::Key_Delete);
    // With one entry selected the prompt uses the singular wording.
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Delete selected log entry?"});
}

void TestViewerWindow::editCommentsThenSaveOnClose() {
    openWindow();
    selectLogIndexes({1, 2, 4});
    // The comment holds a comma and double quotes, which must survive saving and reading back
    // unchanged.
    Dialogs::queueInput(QStringLiteral("called twice, \"busy\""));
    m_window->editComments();
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Please enter comment for these log entries"});
    // Adding comments filters nothing out; all six rows still show.
    QCOMPARE(shownRows().size(), 6);

    Dialogs::queueAnswer(QMessageBox::Cancel);
    // Cancel at the save prompt refuses the close and keeps the window.
    QVERIFY(!m_window->close());
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Save changes to log file?"});

    Dialogs::queueAnswer(QMessageBox::Yes);
    QVERIFY(m_window->close());
    // A fresh LinktallyLog reads the saved file, so the comparison checks what reached disk rather
    // than the window's copy.
    const LinktallyLog saved;
    for (qsizetype i = 1; i <= 6; ++i)
        QCOMPARE(saved.comments(i), (i == 1 || i == 2 || i == 4)
                                        ? QStringLiteral("called twice, \"busy\"")
                                        : QString());
}

// The save at exit runs beside the window: its progress shows, without a
// Cancel button and not to be closed, and what the user types meanwhile
// changes nothing.
void TestViewerWindow::saveOnCloseShowsItsProgress() {
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    selectLogIndexes({3});
    Dialogs::queueInput(QStringLiteral("kept"));
    m_window->editComments();
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Please enter comment for this log entry"});
    auto* cost = child<QLineEdit>("txtCost");
    const QString costBefore = cost->text();
    {
        // Runs the lambda while the save's progress dialog is up and lets the save run on: it
        // types into the cost box, presses Escape and asks the dialog to close.
        const ProgressAnswer answer(ProgressAnswer::Then::LetRun, [&](QProgressDialog& progress) {
            QTest::keyClicks(cost, QStringLiteral("9"));
            QTest::keyClick(&progress, Qt::Key_Escape);
            progress.close();
        });
        Dialogs::queueAnswer(QMessageBox::Yes);
        QVERIFY(m_window->close());
        // The dialog offers no Cancel button, and was still shown after the Escape and close() in
        // the lambda.
        QCOMPARE(answer.label(), QStringLiteral("Saving the log..."));
        QVERIFY(!answer.offeredCancel());
        QVERIFY(answer.stillShown());
    }
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Save changes to log file?"});
    // The "9" typed during the save did not reach the cost box.
    QCOMPARE(cost->text(), costBefore);
    const LinktallyLog saved;
    // The saved file keeps all six entries, with entry 3's new comment.
    QCOMPARE(saved.entryCount(), kRows.size());
    QCOMPARE(saved.comments(3), QStringLiteral("kept"));
}

void TestViewerWindow::cancelledCommentChangesNothing() {
    openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* list = child<QTableView>("lstLogView");
    // Row 2 of the starting newest-first order (6, 5, 4, …) is log entry 4.
    const QModelIndex row = list->model()->index(2, 0); // log entry 4
    // A queued empty optional answers the comment prompt as if cancelled.
    Dialogs::queueInput(std::nullopt);
    const QPoint centre = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    // A double click on the row opens the comment prompt for that one entry.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(Dialogs::takeShownTexts(), QStringList{"Please enter comment for this log entry"});
    // Cancelling the prompt leaves the log unmarked as changed.
    QVERIFY(!m_window->view().logChanged());
    QVERIFY(m_window->close());
    QCOMPARE(Dialogs::takeShownTexts(), QStringList()); // nothing to save, nothing asked
}

// A FIFO in place of log.dat would hold the window's load until some
// program wrote to it: the window opens at once with an empty list, and
// says why it is empty.
void TestViewerWindow::logThatIsNotAFileIsToldAtOnce() {
    const QString path = m_folder->file("log.dat");
    // The fixture's log is removed so a FIFO can take its name.
    QVERIFY(QFile::remove(path));
    // 0600 lets only the owner read and write it.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    openWindow();
    m_window->show();
    QStringList shown;
    // Gathers dialog texts until one appears, since the message may come after the window is
    // built; collecting keeps texts that arrive across polls.
    QTRY_VERIFY(!(shown += Dialogs::takeShownTexts()).isEmpty());
    QCOMPARE(shown, QStringList{"Unable to read the log " + path + ": it is a FIFO, not a file"});
    // Nothing could be read, so the list is empty.
    QVERIFY(shownRows().isEmpty());
}

void TestViewerWindow::failedSaveKeepsTheWindowOpen() {
    openWindow();
    selectLogIndexes({1});
    Dialogs::queueAnswer(QMessageBox::Yes);
    // Deleting entry 1 marks the log changed, so closing will ask to save.
    m_window->deleteSelectedEntry();
    // Another program replaces the log meanwhile: saving over it would lose its records.
    const QString path = m_folder->file("log.dat");
    QVERIFY(LogFixture::writeLog(path + ".new", kRows.mid(0, 2)));
    // Replaces log.dat with a two-entry file under the same name, as another program writing a new
    // file would.
    QVERIFY(QFile::remove(path) && QFile::rename(path + ".new", path));
    // Discards the delete prompt so only the close's dialogs are checked below.
    Dialogs::takeShownTexts();

    Dialogs::queueAnswer(QMessageBox::Yes);
    // The save fails and the close is refused, keeping the unsaved changes.
    QVERIFY(!m_window->close());
    const QStringList shown = Dialogs::takeShownTexts();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], QStringLiteral("Save changes to log file?"));
    // Only the start and end of the error are fixed; the text between them is left unchecked.
    QVERIFY2(shown[1].startsWith("Error # ") && shown[1].endsWith(") saving log."),
             qPrintable(shown[1]));
    // The other program's two-entry file was not overwritten.
    QCOMPARE(LinktallyLog().entryCount(), 2);

    Dialogs::queueAnswer(QMessageBox::No);
    // Answering No closes without saving.
    QVERIFY(m_window->close());
}

// A log saved by an editor that starts it with a UTF-8 byte-order mark.
void TestViewerWindow::logWithAByteOrderMarkKeepsItsFirstRecord() {
    const QString path = m_folder->file("log.dat");
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray records = log.readAll();
    log.close();
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Prefixes the original records with a UTF-8 byte-order mark.
    log.write("\xEF\xBB\xBF" + records);
    log.close();

    openWindow();
    // All six entries load, so the mark did not spoil the first record.
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 3, 2, 1}));
    selectLogIndexes({6});
    Dialogs::queueAnswer(QMessageBox::Yes);
    m_window->deleteSelectedEntry();
    Dialogs::queueAnswer(QMessageBox::Yes);
    QVERIFY(m_window->close());
    const LinktallyLog saved;
    // Deleting entry 6 and saving leaves five entries, the first still 1.50 on 13/03/2000, so the
    // save kept the first record intact.
    QCOMPARE(saved.entryCount(), 5);
    QCOMPARE(saved.cost(1), 1.50);
    QCOMPARE(saved.dateStarted(1), DayNumber::fromDate(QDate(2000, 3, 13)));
}

void TestViewerWindow::saveToAReadOnlyFolderSaysSo() {
    // Bind mounts need root; other users skip the test.
    if (::geteuid() != 0)
        QSKIP("a read-only bind mount over the data folder needs root");
    openWindow();
    selectLogIndexes({1});
    Dialogs::queueAnswer(QMessageBox::Yes);
    // Deleting entry 1 marks the log changed before the folder turns read-only.
    m_window->deleteSelectedEntry();
    Dialogs::takeShownTexts();
    const QString folder = m_folder->path();
    // Binds the data folder over itself so the bind can then be made read-only without touching
    // any other path.
    const MountOver readOnly(folder, QFile::encodeName(folder).constData(), nullptr, MS_BIND,
                             nullptr);
    if (!readOnly.mounted() || !readOnly.makeReadOnly())
        QSKIP("can't make a read-only bind mount here");

    Dialogs::queueAnswer(QMessageBox::Yes);
    QVERIFY(!m_window->close());
    QCOMPARE(
        Dialogs::takeShownTexts(),
        (QStringList{
            "Save changes to log file?",
            QStringLiteral("Error # 13 (the folder %1 is read-only) saving log.").arg(folder)}));
    // The read-only folder kept the original six-entry log.
    QCOMPARE(LinktallyLog().entryCount(), 6);
    Dialogs::queueAnswer(QMessageBox::No);
    QVERIFY(m_window->close());
}

void TestViewerWindow::unwritableSettingsAreReportedOnce() {
    openWindow();
    // Set after the window is built, so only the save of settings at close is affected.
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    // Removes the variable however the test ends, so later tests can write settings.
    const auto restore = qScopeGuard([] { qunsetenv("LINKTALLY_REGISTRY_READONLY"); });
    // Failing to store settings does not stop the window closing.
    QVERIFY(m_window->close());
    const QStringList shown = Dialogs::takeShownTexts();
    // Exactly one message, though the window stores several settings.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(
                 "The viewer's window and filter settings could not be saved: Error 26001"),
             qPrintable(shown[0]));
}

void TestViewerWindow::placement_data() {
    // Twips are fifteen to a pixel here: 1500, 4500, 3000, 6000 give top 100, height 300, left
    // 200, width 400.
    QTest::addColumn<QStringList>("stored"); // top, height, left, width in twips
    QTest::addColumn<QRect>("expected");     // empty: the window keeps its own placement
    QTest::newRow("on the screen")
        << QStringList{"1500", "4500", "3000", "6000"} << QRect(200, 100, 400, 300);
    // A left of 300000 twips is 20000 pixels, off every screen, so the stored placement is
    // ignored.
    QTest::newRow("off every screen") << QStringList{"1500", "4500", "300000", "6000"} << QRect();
    QTest::newRow("left not a number keeps its own left")
        << QStringList{"1500", "4500", "far", "6000"} << QRect(-1, 100, 400, 300);
    // Zero height and width are ignored as well.
    QTest::newRow("no size") << QStringList{"1500", "0", "3000", "0"} << QRect();
}

void TestViewerWindow::placement() {
    QFETCH(QStringList, stored);
    QFETCH(QRect, expected);
    // Same order as the stored column: top, height, left, width.
    const char* names[] = {"WindY", "WindHeight", "WindX", "WindWidth"};
    for (int i = 0; i < 4; ++i)
        setRegistryText(QStringLiteral("tallyscope\\") + names[i], stored[i]);
    // A throwaway window built with the same stored settings gives the placement to compare with.
    const QRect own = ViewerWindow().geometry();
    openWindow();
    if (expected.isNull()) {
        QCOMPARE(m_window->geometry(), own);
        return;
    }
    if (expected.x() < 0)
        expected.moveLeft(own.x());
    // Compares the window's position and size with the expected rectangle.
    QCOMPARE(QRect(m_window->pos(), m_window->size()), expected);

    // Moving to 30, 45 pixels is stored on close as 450 and 675 twips (×15).
    m_window->move(30, 45);
    QVERIFY(m_window->close());
    QCOMPARE(registryText("tallyscope\\WindX"), QStringLiteral("450"));
    QCOMPARE(registryText("tallyscope\\WindY"), QStringLiteral("675"));
    // Size is unchanged, so the stored width and height stay 6000 and 4500 twips.
    QCOMPARE(registryText("tallyscope\\WindWidth"), QStringLiteral("6000"));
    QCOMPARE(registryText("tallyscope\\WindHeight"), QStringLiteral("4500"));
}

void TestViewerWindow::filterValuesSurviveARestart() {
    // Stored spellings differ in case from the log's names; connection matching ignores case.
    setRegistryText("tallyscope\\Connection", "myisp");
    setRegistryText("tallyscope\\Profile", "default");
    setRegistryText("tallyscope\\ShowFails", "0");
    setRegistryText("tallyscope\\ShowSuccessfuls", "0");
    openWindow();
    QCOMPARE(child<QComboBox>("cboDunCon")->currentText(), QStringLiteral("myisp"));
    QCOMPARE(child<QLineEdit>("txtCost")->text(), QStringLiteral("$00.00")); // missing: the default
    QVERIFY(!child<QCheckBox>("chkShowFailes")->isChecked());
    // Both outcome filters were stored as off; the window ticks successful dials again.
    QVERIFY(child<QCheckBox>("chkShowSuccessful")->isChecked()); // never both off
    // Successful dials on myisp or MyISP with profile Default: entries 1, 2 and 5.
    QCOMPARE(shownRows(), (QList<qsizetype>{5, 2, 1}));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Tab leaves the box, which applies the new threshold.
    typeInto(child<QLineEdit>("txtCost"), "$1.50", {Qt::Key_Tab, {}});
    QVERIFY(m_window->close());
    QCOMPARE(registryText("tallyscope\\Cost"), QStringLiteral("$1.50"));
    QCOMPARE(registryText("tallyscope\\ShowFails"), QStringLiteral("0"));
    // The forced-on successful box is what gets stored, not the stored "0".
    QCOMPARE(registryText("tallyscope\\ShowSuccessfuls"), QStringLiteral("1"));
    // The profile is stored as it was read, still lowercase.
    QCOMPARE(registryText("tallyscope\\Profile"), QStringLiteral("default"));
    openWindow();
    // After the restart the threshold of 1.50 hides entry 1, whose cost is exactly 1.50.
    QCOMPARE(shownRows(), (QList<qsizetype>{5, 2}));
}

// The filter word for every name shows in the user's language and is typed in
// it, but the store keeps the English word, which the window in any language reads.
void TestViewerWindow::anyIsStoredInEnglishWhateverTheLanguage() {
    const QStringList catalogs = {"common", "tallyscope-core", "tallyscope"};
    // Switches back to English however the test ends, so later tests see English texts.
    const auto english = qScopeGuard([] { Translations::loadLanguage({}, QString()); });
    Translations::loadLanguage(catalogs, "de");
    Translations::install();
    setRegistryText("tallyscope\\Profile", "Any");
    openWindow();
    auto* profiles = child<QComboBox>("cboProfile");
    auto* connections = child<QComboBox>("cboDunCon");
    QCOMPARE(profiles->currentText(), QStringLiteral("Alle"));
    QCOMPARE(profiles->itemText(0), QStringLiteral("Alle"));
    QCOMPARE(connections->currentText(), QStringLiteral("Alle"));
    auto* list = child<QTableView>("lstLogView");
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datum"));
    // The weekday follows the language while the date keeps the en_GB form.
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("20/03/2000 (Mo)"));
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 3, 2, 1}));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    typeInto(profiles, "work");
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 4, 3}));
    // The translated word, in any case, means every profile.
    typeInto(profiles, "ALLE");
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 3, 2, 1}));
    QVERIFY(m_window->close());
    // Both filters are stored as the English word, though the German one was shown and typed.
    QCOMPARE(registryText("tallyscope\\Profile"), QStringLiteral("Any"));
    QCOMPARE(registryText("tallyscope\\Connection"), QStringLiteral("Any"));

    // Back to English before the next window, to show it reads the stored English word as "Any".
    Translations::loadLanguage({}, QString());
    openWindow();
    QCOMPARE(child<QComboBox>("cboProfile")->currentText(), QStringLiteral("Any"));
    QCOMPARE(shownRows(), (QList<qsizetype>{6, 5, 4, 3, 2, 1}));
    QCOMPARE(Dialogs::takeShownTexts(), QStringList());
}

void TestViewerWindow::aboutWindow() {
    openWindow();
    QTest::mouseClick(child<QPushButton>("cmdAbout"), Qt::LeftButton);
    auto* about = m_window->findChild<QDialog*>("frmAbout");
    // The About window is a child of the main window, shown without being modal.
    QVERIFY(about && about->isVisible() && !about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Linktally log viewer"));
    QCOMPARE(about->findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Linktally log viewer"));
    QCOMPARE(about->findChild<QLabel*>("lblDescription")->text(),
             QStringLiteral("A viewer/exporter/printer for Linktally's log file."));
    QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version: 4.5"));
    // OK hides the About window.
    QTest::mouseClick(about->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    QVERIFY(!about->isVisible());
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestViewerWindow)
#include "tst_viewerwindow.moc"
