// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "LocaleGuard.h"
#include "ProgramKey.h"
#include "RegistryValues.h"
#include "ReportsFixture.h"
#include "TempDataFolder.h"
#include "TextFit.h"
#include "Translations.h"
#include "ViewerSettings.h"
#include "ViewerWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using ReportsFixture::Row;

namespace {

// Selects which window a windowsFit row checks; Q_DECLARE_METATYPE below lets it be a column of
// the test data.
enum class Window { Viewer, Statistics, Export, About, Message, Question, Input };

// Used as a row's profile and as the second profile's name, so the list's columns and the profile
// combo box both have to show it whole.
const QString kLongProfile = QStringLiteral("Evening and weekend tariff for the whole family");
const QString kLongConnection =
    QStringLiteral("Connection from the provider's set-up disk, second number");
const QString kLongComment = QStringLiteral(
    "called twice: the line was busy, then the modem hung up after a minute of noise");

// Many rows with long names and comments, amounts up to 1e9 and one cost
// as large as a number goes.
QList<Row> hostileRows() {
    QList<Row> rows;
    for (int i = 0; i < 300; ++i) {
        Row row;
        row.date = QDate(2000, 1, 1).addDays(i);
        // Rows 0, 50, 100 and so on last 1e9 seconds; every other row lasts 600 + i, so row 1
        // lasts 601.
        row.duration = i % 50 == 0 ? 1e9 : 600 + i;
        // Row 7 is tested before the % 10 case and gets 1.7e308, close to the largest double; rows
        // 0, 10, 20 and so on cost 1e9, and row 3 costs 1.23 * 3 = 3.69.
        row.cost = i == 7 ? 1.7e308 : i % 10 == 0 ? 1e9 : 1.23 * i;
        // Odd rows carry the long profile, rows not divisible by 3 the long connection, every
        // fourth row is failed, and every fifth row has no comment.
        row.profile = i % 2 ? kLongProfile : QStringLiteral("Default");
        row.connection = i % 3 ? kLongConnection : QStringLiteral("MyISP");
        row.failed = i % 4 == 0;
        row.comments = i % 5 ? kLongComment : QString();
        rows << row;
    }
    return rows;
}

// Every value is written under HKEY_LOCAL_MACHINE as a REG_SZ string; the value name is taken as
// Latin-1.
void setProgramValue(const QString& section, const char* name, const QString& text) {
    RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, section, QString::fromLatin1(name), text,
                          Registry::REG_SZ);
}

// The window a test opened and is looking at: its faults, or why there were none to see.
QStringList faultsOf(QWidget* window) {
    // A null window comes from findChild finding nothing, so a window that never opened is
    // reported as a fault rather than dereferenced.
    if (!window)
        return {QStringLiteral("the window did not open")};
    if (!QTest::qWaitForWindowExposed(window))
        return {window->objectName() + QStringLiteral(" was never shown")};
    return TextFit::faults(window);
}

// The faults of the modal window `open` shows; the window is then dismissed.
QStringList faultsOfModal(const std::function<void()>& open) {
    // This text stays the result if the timer finds no modal dialog, which makes the test fail
    // with it.
    QStringList faults = {QStringLiteral("no modal window opened")};
    // A zero-delay timer fires only once an event loop runs, and here that is the dialog's own
    // loop started inside open(), so the dialog is already the active modal widget; capturing
    // faults by reference is sound because open() returns only after that loop ends.
    QTimer::singleShot(0, qApp, [&faults] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        faults = faultsOf(dialog);
        // Rejecting ends the dialog's loop, which is what lets open() return.
        dialog->reject();
    });
    open();
    return faults;
}

// The windows' texts in a language: empty for English.
void showLanguage(const QString& language) {
    // Loads the three catalogues for the language, and install() then puts them in effect; cleanup
    // passes an empty string to return to English.
    Translations::loadLanguage({"common", "tallyscope-core", "tallyscope"}, language);
    Translations::install();
}

// The languages the windows are checked in, with their names for the rows.
const std::pair<const char*, const char*> kLanguages[] = {{"English", ""}, {"German", "de"}};

void click(QWidget& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

Q_DECLARE_METATYPE(Window)

// Every window of the viewer at the font sizes of common desktops, with long
// names and hostile amounts: no text may be cut, no window wider than the
// screen. Run a second time by CTest at twice the scale.
class TestTallyscopeFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowsFit_data();
    void windowsFit();
    void viewerShowsWholeDatesAndTitles_data();
    void viewerShowsWholeDatesAndTitles();
    void screenshotsAt11Points();

private:
    QFont m_defaultFont;
    std::unique_ptr<TempDataFolder> m_folder;
    // The expected dates in this file, such as 26/10/2000, are in the day/month/year form of this
    // en_GB locale.
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

void TestTallyscopeFit::initTestCase() {
    // Saved once, before any row changes it, so cleanup can restore it after each row.
    m_defaultFont = QApplication::font();
}

void TestTallyscopeFit::init() {
    // init runs before every data row, so each row gets a fresh folder and a freshly written log.
    m_folder = std::make_unique<TempDataFolder>();
    QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), hostileRows()));
    const QString key = ViewerSettings::programKey();
    // Declares two profiles, Default and the long name; the currency symbol "CHF " is set only
    // under Default's country subkey.
    setProgramValue(key, ProgramKey::kNumOfProfiles, QStringLiteral("2"));
    setProgramValue(key, "ProfileName1", QStringLiteral("Default"));
    setProgramValue(key, "ProfileName2", kLongProfile);
    setProgramValue(key + QStringLiteral("Default\\") + QLatin1String(ProgramKey::kCountry),
                    ProgramKey::kCurrencySymbol, QStringLiteral("CHF "));
}

void TestTallyscopeFit::cleanup() {
    // Restores the font and English so the next row starts from the same state whatever this row
    // set.
    QApplication::setFont(m_defaultFont);
    showLanguage(QString());
    m_folder.reset();
}

void TestTallyscopeFit::windowsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("points");
    QTest::addColumn<Window>("window");
    const std::pair<const char*, Window> windows[] = {
        {"viewer", Window::Viewer},   {"statistics", Window::Statistics},
        {"export", Window::Export},   {"about", Window::About},
        {"message", Window::Message}, {"question", Window::Question},
        {"input", Window::Input}};
    // Builds one row per language, desktop font size and window, named for example "export at 11
    // pt, German".
    for (const auto& [languageName, language] : kLanguages)
        for (int points : TextFit::kDesktopFontSizes)
            for (const auto& [name, window] : windows)
                QTest::addRow("%s at %d pt, %s", name, points, languageName)
                    << QString::fromLatin1(language) << points << window;
}

void TestTallyscopeFit::windowsFit() {
    QFETCH(QString, language);
    QFETCH(int, points);
    QFETCH(Window, window);
    // Language and font size are set before the viewer is built, so its layout is computed with
    // them.
    showLanguage(language);
    TextFit::setFontSize(points);
    ViewerWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QStringList faults;
    switch (window) {
    case Window::Viewer:
        faults = faultsOf(&viewer);
        break;
    case Window::Statistics:
        // Statistics and About are found by object name after their button is clicked; Export,
        // Message, Question and Input are modal and are checked through faultsOfModal.
        click(viewer, "cmdStatistics");
        faults = faultsOf(viewer.findChild<QWidget*>(QStringLiteral("frmStatistics")));
        break;
    case Window::Export:
        faults = faultsOfModal([&] { click(viewer, "cmdExport"); });
        break;
    case Window::About:
        click(viewer, "cmdAbout");
        faults = faultsOf(viewer.findChild<QWidget*>(QStringLiteral("frmAbout")));
        break;
    case Window::Message:
        faults = faultsOfModal([&] {
            // Both texts go through translate, so German rows show whatever the catalogue holds;
            // in English the message reads "Error # 13 (the folder <path> is read-only) saving
            // log."
            const QString folder =
                QCoreApplication::translate("LinktallyLog", "the folder %1 is read-only")
                    .arg(m_folder->path());
            Dialogs::message(
                &viewer,
                QCoreApplication::translate("LinktallyLog", "Error # %1 (%2) saving log.")
                    .arg(13)
                    .arg(folder),
                QMessageBox::Critical);
        });
        break;
    case Window::Question:
        faults = faultsOfModal([&] {
            Dialogs::question(
                &viewer, QCoreApplication::translate("ViewerWindow", "Save changes to log file?"),
                QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        });
        break;
    case Window::Input:
        faults = faultsOfModal([&] {
            Dialogs::inputText(&viewer,
                               QCoreApplication::translate(
                                   "ViewerWindow", "Please enter comment for these log entries"),
                               QString(), kLongComment);
        });
        break;
    }
    // All faults are joined one per line into the failure message.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestTallyscopeFit::viewerShowsWholeDatesAndTitles_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("firstDate");
    // 0: the desktop's own font. The first row's date names its weekday in the language.
    for (int points : {0, 9, 11, 14}) {
        // hostileRows starts at 2000-01-01 and its last row is 299 days later; in the leap year
        // 2000 that is 26 October, so the list shows its newest row first.
        QTest::addRow("%d pt, English", points) << QString() << points << "26/10/2000 (Thu)";
        QTest::addRow("%d pt, German", points) << "de" << points << "26/10/2000 (Do)";
    }
}

// At the window's own size the dates show their weekday, whole, and no column title is cut.
void TestTallyscopeFit::viewerShowsWholeDatesAndTitles() {
    QFETCH(QString, language);
    QFETCH(int, points);
    QFETCH(QString, firstDate);
    showLanguage(language);
    if (points > 0)
        TextFit::setFontSize(points);
    ViewerWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto* list = viewer.findChild<QTableView*>(QStringLiteral("lstLogView"));
    // The text needs this margin on each side: the focus frame's horizontal margin plus one pixel.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QModelIndex first = list->model()->index(0, int(LogColumn::Date));
    QCOMPARE(first.data().toString(), firstDate);
    // The first seven rows are seven consecutive days, so each weekday name is measured once.
    for (int row = 0; row < 7; ++row) {
        const QString date = list->model()->index(row, int(LogColumn::Date)).data().toString();
        // The text width is rounded up before adding both margins, and the sum must not exceed the
        // Date column's width.
        QVERIFY2(std::ceil(QFontMetricsF(list->font()).horizontalAdvance(date)) + 2 * margin <=
                     list->columnWidth(int(LogColumn::Date)),
                 qPrintable(date));
    }
    // Only faults naming QHeaderView, the column titles, count here; other cut texts are left to
    // windowsFit.
    const QStringList cut = TextFit::faults(&viewer).filter(QStringLiteral("QHeaderView"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// The README's pictures: with LINKTALLY_SCREENSHOTS naming a folder, the
// viewer and its statistics at 11 pt over an ordinary month's log.
void TestTallyscopeFit::screenshotsAt11Points() {
    const QString folder = qEnvironmentVariable("LINKTALLY_SCREENSHOTS");
    // Without the variable there is nowhere to save the pictures, so the test is skipped.
    if (folder.isEmpty())
        QSKIP("set LINKTALLY_SCREENSHOTS to a folder to take the README's screenshots");
    const QStringList connections = {"MyISP", "Freephone ISP", "Work dial-in"};
    const QStringList comments = {"", "downloading drivers", "news", "", "chat with Ann", "bank"};
    QList<Row> rows;
    for (int i = 0; i < 40; ++i) {
        Row row;
        // Integer division spreads 40 dials over about 27 days: i = 0 and 1 fall on day 0, i = 2
        // on day 1, and i = 3 and 4 on day 2.
        row.date = QDate(2025, 1, 1).addDays(i * 2 / 3);
        // Start times scatter through the day; for example i = 1 starts 7919 s after 08:30, at
        // 10:41:59.
        row.started = QTime(8, 30).addSecs(i * 7919 % 50000);
        // Rows 5, 14, 23 and 32 last 0 s and are marked failed below; the others last 120 + (i *
        // 1373) % 3600 seconds, so i = 1 lasts 1493 s.
        row.duration = i % 9 == 5 ? 0 : 120 + i * 1373 % 3600;
        row.finished = row.started.addSecs(int(row.duration));
        row.cost = row.duration / 60 * 0.0225;
        row.failed = row.duration == 0;
        row.profile = i % 3 == 2 ? QStringLiteral("Work") : QStringLiteral("Default");
        // Work rows (i % 3 == 2) use the work dial-in; the others alternate between MyISP and
        // Freephone ISP by parity.
        row.connection = row.profile == u"Work" ? connections[2] : connections[i % 2];
        row.comments = comments[i % comments.size()];
        rows << row;
    }
    QVERIFY(ReportsFixture::writeLog(m_folder->file("log.dat"), rows));
    // init already declared two profiles; this renames the second to Work to match these rows, and
    // the log written above replaces the one init wrote.
    setProgramValue(ViewerSettings::programKey(), "ProfileName2", QStringLiteral("Work"));
    setProgramValue(ViewerSettings::programKey() + QStringLiteral("Default\\") +
                        QLatin1String(ProgramKey::kCountry),
                    ProgramKey::kCurrencySymbol, QStringLiteral("$"));
    TextFit::setFontSize(11);
    ViewerWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The test fails if the picture cannot be saved.
    QVERIFY(viewer.grab().save(folder + QStringLiteral("/tallyscope-main.png")));
    click(viewer, "cmdStatistics");
    auto* statistics = viewer.findChild<QWidget*>(QStringLiteral("frmStatistics"));
    QVERIFY(statistics && QTest::qWaitForWindowExposed(statistics));
    QVERIFY(statistics->grab().save(folder + QStringLiteral("/tallyscope-statistics.png")));
}

QTEST_MAIN(TestTallyscopeFit)
#include "tst_tallyscopefit.moc"
