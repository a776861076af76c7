// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSelectDialog.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "LocaleGuard.h"
#include "Meter.h"
#include "ModalPrompts.h"
#include "StoredSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The auto-select rule editor of one charge rate, over a loaded main window.
class tst_AutoSelectDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test: a new fixture means a new data folder and window, and the list of
    // help topics from the last test is cleared.
    void init();
    void cleanup();

    void opensWithTheStoredRule();
    void hourBoxesKeepAnHour_data();
    void hourBoxesKeepAnHour();
    void okStoresTheRule();
    void cancelStoresNothing();
    void emptyHourIsRefused();
    void storedDayThatIsNoWeekdayShowsNone_data();
    void storedDayThatIsNoWeekdayShowsNone();
    void helpShowsItsTopic();
    void helpOutlivesTheEditor();

private:
    // Loads the main window only if no test step has loaded it yet. The help callback only records
    // the topic, so no help window opens.
    AutoSelectDialog* open(int rate);
    QComboBox* combo(const char* name) const { return child<QComboBox>(m_editor.get(), name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(m_editor.get(), name); }
    void press(const char* name) {
        QTest::mouseClick(child<QPushButton>(m_editor.get(), name), Qt::LeftButton);
    }
    // Reads what is stored for profile "Default" in its "Charges" section, so the tests check what
    // was saved and not only what the dialog shows.
    QString stored(const char* field) const {
        return StoredSettings::read("Default", "Charges", QString::fromLatin1(field));
    }

    std::unique_ptr<MainWindowFixture> m_f;
    std::unique_ptr<AutoSelectDialog> m_editor;
    QList<int> m_helpShown;
};

void tst_AutoSelectDialog::init() {
    m_f = std::make_unique<MainWindowFixture>();
    m_helpShown.clear();
}

void tst_AutoSelectDialog::cleanup() {
    // The editor is destroyed before the fixture because it was built on the fixture's state and
    // the window's meter.
    m_editor.reset();
    m_f.reset();
}

AutoSelectDialog* tst_AutoSelectDialog::open(int rate) {
    if (!m_f->window)
        m_f->load();
    m_editor = std::make_unique<AutoSelectDialog>(m_f->state, *m_f->window->meter(), rate,
                                                  [this](int topic) { m_helpShown << topic; });
    m_editor->show();
    return m_editor.get();
}

// Rate 1 is Daytime, whose stored rule is Monday to Friday, before hour 18 and after hour 8.
void tst_AutoSelectDialog::opensWithTheStoredRule() {
    open(1);
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Edit Auto Select for Daytime"));
    QCOMPARE(combo("FromDay")->count(), 7);
    QCOMPARE(combo("FromDay")->itemText(0), QStringLiteral("Monday"));
    QCOMPARE(combo("ToDay")->itemText(6), QStringLiteral("Sunday"));
    QCOMPARE(combo("FromDay")->currentText(), QStringLiteral("Monday"));
    QCOMPARE(combo("ToDay")->currentText(), QStringLiteral("Friday"));
    QCOMPARE(box("BeforeHour")->text(), QStringLiteral("18"));
    QCOMPARE(box("AfterHour")->text(), QStringLiteral("8"));
    // The meter's tray is held back while an editor exists and is freed when the editor is
    // destroyed.
    QVERIFY(!m_f->window->meter()->trayReady());
    m_editor.reset();
    QVERIFY(m_f->window->meter()->trayReady());
}

// Hours are clamped to 0–23 as they are typed: 25 becomes 23, −3 becomes 0, 23.5 becomes 23, and
// letters are dropped. A fraction below 23 is kept, using the locale's decimal sign.
void tst_AutoSelectDialog::hourBoxesKeepAnHour_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("25") << "en_GB"
                        << "25"
                        << "23";
    QTest::newRow("-3") << "en_GB"
                        << "-3"
                        << "0";
    QTest::newRow("7.5 typed key by key") << "en_GB"
                                          << "7.5"
                                          << "7.5";
    QTest::newRow("7,5 with a decimal comma") << "de_DE"
                                              << "7,5"
                                              << "7,5";
    QTest::newRow("12abc") << "en_GB"
                           << "12abc"
                           << "12";
    QTest::newRow("abc") << "en_GB"
                         << "abc"
                         << "0";
    QTest::newRow("23.5") << "en_GB"
                          << "23.5"
                          << "23";
}

void tst_AutoSelectDialog::hourBoxesKeepAnHour() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Sets the locale for this row only, so the decimal sign in "7,5" is accepted.
    LocaleGuard guard(locale);
    open(1);
    for (const char* name : {"BeforeHour", "AfterHour"}) {
        box(name)->clear();
        QCOMPARE(box(name)->text(), QString()); // may stay empty
        QTest::keyClicks(box(name), typed);
        QCOMPARE(box(name)->text(), shown);
    }
}

void tst_AutoSelectDialog::okStoresTheRule() {
    open(2);
    combo("FromDay")->setCurrentText(QStringLiteral("Friday"));
    combo("ToDay")->setCurrentText(QStringLiteral("Monday"));
    box("BeforeHour")->setText(QStringLiteral("7.5"));
    box("AfterHour")->setText(QStringLiteral("22"));
    press("Command1");
    QCOMPARE(m_editor->result(), int(QDialog::Accepted));
    // Days are stored as numbers with Monday as 1, so Friday is stored as 5 and Monday as 1; a
    // ToDay earlier than the FromDay is accepted as it stands.
    QCOMPARE(stored("FromDay2"), QStringLiteral("5"));
    QCOMPARE(stored("ToDay2"), QStringLiteral("1"));
    QCOMPARE(stored("BeforeHour2"), QStringLiteral("7.5"));
    QCOMPARE(stored("AfterHour2"), QStringLiteral("22"));
    const ChargeRate& rule = m_f->state.profile.rate(2);
    QCOMPARE(rule.fromDay, 5.0);
    QCOMPARE(rule.toDay, 1.0);
    QCOMPARE(rule.beforeHour, 7.5);
    QCOMPARE(rule.afterHour, 22.0);
    // The rule edits only the auto-select fields; the rate keeps its name.
    QCOMPARE(rule.name, QStringLiteral("Evening"));
}

void tst_AutoSelectDialog::cancelStoresNothing() {
    open(1);
    combo("FromDay")->setCurrentText(QStringLiteral("Sunday"));
    box("BeforeHour")->setText(QStringLiteral("3"));
    press("Command2");
    QCOMPARE(m_editor->result(), int(QDialog::Rejected));
    QCOMPARE(stored("FromDay1"), QStringLiteral("1"));
    QCOMPARE(stored("BeforeHour1"), QStringLiteral("18"));
    QCOMPARE(m_f->state.profile.rate(1).fromDay, 1.0);
    QCOMPARE(m_f->state.profile.rate(1).beforeHour, 18.0);
}

void tst_AutoSelectDialog::emptyHourIsRefused() {
    open(1);
    box("AfterHour")->clear();
    press("Command1");
    // The refusal shows exactly one message, keeps the editor open and stores nothing, until a
    // valid hour is given.
    QCOMPARE(Dialogs::shownTexts(), QStringList{AutoSelectDialog::emptyHourMessage()});
    QVERIFY(m_editor->isVisible());
    QCOMPARE(stored("AfterHour1"), QStringLiteral("8"));
    box("AfterHour")->setText(QStringLiteral("9"));
    press("Command1");
    QCOMPARE(stored("AfterHour1"), QStringLiteral("9"));
}

void tst_AutoSelectDialog::storedDayThatIsNoWeekdayShowsNone_data() {
    QTest::addColumn<QString>("day");
    QTest::newRow("0") << "0";
    QTest::newRow("8") << "8";
    QTest::newRow("not whole") << "2.5";
}

void tst_AutoSelectDialog::storedDayThatIsNoWeekdayShowsNone() {
    QFETCH(QString, day);
    // Writes a day that is no weekday for rate 4 before the editor reads it; rate 4 keeps its own
    // stored ToDay, which is Sunday.
    StoredSettings::write("Default", "Charges", "FromDay4", day);
    open(4);
    QCOMPARE(combo("FromDay")->currentIndex(), -1);
    QCOMPARE(combo("FromDay")->currentText(), QString());
    QCOMPARE(combo("ToDay")->currentText(), QStringLiteral("Sunday"));
    // With no day chosen in the combo, OK keeps whatever was stored, even a value that is not a
    // weekday.
    press("Command1"); // no day chosen: the stored one stays
    QCOMPARE(stored("FromDay4"), day);
}

void tst_AutoSelectDialog::helpShowsItsTopic() {
    open(1);
    // Command3 is Help: it reports topic 1016 and leaves the editor open.
    press("Command3");
    QCOMPARE(m_helpShown, QList<int>{1016});
    QVERIFY(m_editor->isVisible());
}

// The editor opened from the options as a modal dialog; its Help opens the
// program's help window, which stays open when the editor is closed.
void tst_AutoSelectDialog::helpOutlivesTheEditor() {
    m_f->load();
    MainWindow* window = m_f->window.get();
    bool helpShown = false;
    {
        AutoSelectDialog editor(m_f->state, *window->meter(), 1,
                                [window](int topic) { HelpWindow::showTopic(topic, window); });
        whenModalOpens([&helpShown](QWidget* modal) {
            QTest::mouseClick(child<QPushButton>(modal, "Command3"), Qt::LeftButton);
            helpShown = HelpWindow::current() && HelpWindow::current()->isVisible();
            QTest::mouseClick(child<QPushButton>(modal, "Command2"), Qt::LeftButton);
        });
        ModalPrompts::exec(editor);
    }
    QVERIFY(helpShown);
    // Lets any deferred deletion that closing the editor caused run before the check.
    QCoreApplication::processEvents();
    // The QPointer becomes null if the help window was deleted along with the editor, which is
    // what the check below catches.
    QPointer<HelpWindow> help = HelpWindow::current();
    QVERIFY2(help, "the help window went with the editor");
    QVERIFY(help->isVisible());
    delete help;
}

QTEST_MAIN(tst_AutoSelectDialog)
#include "tst_autoselectdialog.moc"
