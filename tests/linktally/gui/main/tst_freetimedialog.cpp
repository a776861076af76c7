// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreeTimeDialog.h"
#include "GuiTestSupport.h"
#include "Meter.h"
#include "StoredSettings.h"

#include <QLineEdit>
#include <QPushButton>

// The free-time window over a loaded main window whose session has used
// some of the month's free time.
class tst_FreeTimeDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheTimeLeftNow_data();
    void showsTheTimeLeftNow();
    void okSetsTheTimeLeftNow_data();
    void okSetsTheTimeLeftNow();
    void cancelChangesNothing();

private:
    // Ten hours stored, a connection timed for `used` seconds.
    void loadWithSessionUsing(double used);
    FreeTimeDialog* open();
    QLineEdit* box(const char* name) const { return child<QLineEdit>(m_window.get(), name); }
    Meter* meter() const { return m_f->window->meter(); }

    std::unique_ptr<MainWindowFixture> m_f;
    std::unique_ptr<FreeTimeDialog> m_window;
};

// Each test function starts from a new main-window fixture.
void tst_FreeTimeDialog::init() {
    m_f = std::make_unique<MainWindowFixture>();
}

void tst_FreeTimeDialog::cleanup() {
    // The dialog goes first: it was built on the fixture's meter, and destroying it makes that
    // meter's tray ready again. It must not outlive the fixture.
    m_window.reset();
    m_f.reset();
}

// The first Timer1 tick after the line connects starts the session. The tick after the clock's
// advance counts the used seconds against the 36000 s stored.
void tst_FreeTimeDialog::loadWithSessionUsing(double used) {
    StoredSettings::write("Default", "ISP Charges", "UnlimitedTime", "False");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "36000");
    StoredSettings::write("Default", "ISP Charges", "LastReset",
                          "12"); // this month's reset is done
    m_f->load();
    m_f->line.connected();
    tick(m_f->window.get(), "Timer1");
    m_f->clock.advance(used);
    tick(m_f->window.get(), "Timer1");
}

FreeTimeDialog* tst_FreeTimeDialog::open() {
    // The dialog is built on the loaded window's meter and kept in m_window, so a test can destroy
    // it when it chooses.
    m_window = std::make_unique<FreeTimeDialog>(*meter());
    m_window->show();
    return m_window.get();
}

void tst_FreeTimeDialog::showsTheTimeLeftNow_data() {
    QTest::addColumn<double>("used");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // 36000 − 1800 = 34200 s, which is 9 h 30 min. With 1859.9 s used, 34140.1 s leaves 9 h and
    // 1740.1 s, which shows as 29 minutes. 40000 s overruns the 36000 and shows as 0 and 0.
    QTest::newRow("30 minutes of 10 hours") << 1800.0 << "9"
                                            << "30";
    QTest::newRow("seconds are dropped") << 1859.9 << "9"
                                         << "29";
    QTest::newRow("used up") << 40000.0 << "0"
                             << "0";
}

void tst_FreeTimeDialog::showsTheTimeLeftNow() {
    QFETCH(double, used);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    loadWithSessionUsing(used);
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Set ISP Free Time Left"));
    QCOMPARE(box("txtHours")->text(), hours);
    QCOMPARE(box("txtMins")->text(), minutes);
    // While the dialog is open, the meter reports its tray as not ready. Destroying the dialog
    // makes it ready again.
    QVERIFY(!meter()->trayReady());
    m_window.reset();
    QVERIFY(meter()->trayReady());
}

void tst_FreeTimeDialog::okSetsTheTimeLeftNow_data() {
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<double>("seconds");
    // A negative seconds value marks the row that leaves the boxes as the dialog filled them. That
    // row expects the 9.5 hours left after 1800 s of the ten.
    QTest::newRow("unchanged") << ""
                               << "" << -1.0;
    QTest::newRow("1.5 h") << "1.5"
                           << "0" << 5400.0;
    QTest::newRow("90 min") << "0"
                            << "90" << 5400.0;
    QTest::newRow("empty boxes") << ""
                                 << "" << 0.0;
    // 'abc' counts as 0 hours and '10min' as 10 minutes, so 600 s. The next row's '-2' hours gives
    // 0 rather than a negative time.
    QTest::newRow("text reads by its leading number") << "abc"
                                                      << "10min" << 600.0;
    QTest::newRow("negative reads as none left") << "-2"
                                                 << "0" << 0.0;
}

void tst_FreeTimeDialog::okSetsTheTimeLeftNow() {
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(double, seconds);
    loadWithSessionUsing(1800);
    open();
    if (seconds >= 0) {
        box("txtHours")->setText(hours);
        box("txtMins")->setText(minutes);
    } else {
        seconds = 9.5 * 3600;
    }
    QTest::mouseClick(child<QPushButton>(m_window.get(), "Command3"), Qt::LeftButton);
    QCOMPARE(meter()->charges().freeTimeLeftNow(), seconds);
    QVERIFY(!meter()->state().freeTimeOut);
    QVERIFY(meter()->trayReady()); // closed
    // The line is still connected, so a minute on the clock takes 60 s off the new value, never
    // going below zero.
    m_f->clock.advance(60);        // the session's time counts from here on
    QCOMPARE(meter()->charges().freeTimeLeftNow(), std::max(0.0, seconds - 60));
}

void tst_FreeTimeDialog::cancelChangesNothing() {
    loadWithSessionUsing(1800);
    open();
    box("txtHours")->setText(QStringLiteral("1"));
    // Command1 is Cancel: the typed hour is dropped and the 9.5 hours left after the session stay.
    QTest::mouseClick(child<QPushButton>(m_window.get(), "Command1"), Qt::LeftButton);
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(meter()->charges().freeTimeLeftNow(), 9.5 * 3600);
    QVERIFY(meter()->trayReady());
}

QTEST_MAIN(tst_FreeTimeDialog)
#include "tst_freetimedialog.moc"
