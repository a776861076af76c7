// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calculator.h"
#include "GuiTestSupport.h"
#include "LocaleGuard.h"
#include "ProfileSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Checks that Timer1 runs at 100 ms and then fires its timeout signal directly. The test sees the
// new result at once instead of waiting for the timer. The timer is found by object name, so
// renaming it breaks every caller.
class tst_Calculator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheRateInUse();
    void result_data();
    void result();
    void unlimitedTimeDisablesTheIspCharge();
    void okCloses();
    void keysCloseIt_data();
    void keysCloseIt();
};

namespace {

void recompute(Calculator& calculator) {
    auto* timer = child<QTimer>(&calculator, "Timer1");
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 100);
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace

void tst_Calculator::opensWithTheRateInUse() {
    ProfileSettings settings;
    // The second argument is the rate in use, counted from 1. Rate 5 is the list's item 4, and
    // rate 3 opens on Weekend.
    Calculator calculator(settings, 3);
    QCOMPARE(calculator.windowTitle(), QStringLiteral("Linktally Calculator"));
    auto* rate = child<QComboBox>(&calculator, "Rate");
    QCOMPARE(rate->count(), 5);
    QCOMPARE(rate->itemText(4), QStringLiteral("Rate 5"));
    QCOMPARE(rate->currentText(), QStringLiteral("Weekend"));
    // With both boxes at zero, the cost shows the currency symbol and a zero padded to two digits
    // before the point.
    QCOMPARE(child<QLabel>(&calculator, "Cost")->text(), QStringLiteral("£00.00"));
    QCOMPARE(child<QLineEdit>(&calculator, "txtHours")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&calculator, "Time")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(&calculator, "Label2")->text(), QStringLiteral("Result  = "));
}

void tst_Calculator::result_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("isp");
    QTest::addColumn<QString>("cost");
    // The rows use rate 5 at 0.05 a minute. 1 h 30 min is 90 minutes, and 90 × 0.05 = 4.50. The
    // ISP row adds 1.5 h × 1.20 = 1.80, for 6.30. Half an hour is 30 × 0.05 = 1.50.
    QTest::newRow("1 h 30 min at 0.05") << "en_GB"
                                        << "1"
                                        << "30" << false << "£04.50";
    QTest::newRow("with ISP 1.20/h") << "en_GB"
                                     << "1"
                                     << "30" << true << "£06.30";
    QTest::newRow("empty fields") << "en_GB"
                                  << ""
                                  << "" << false << "£00.00";
    QTest::newRow("half an hour") << "en_GB"
                                  << "0.5"
                                  << "0" << false << "£01.50";
    // Under de_DE the hours box reads '1,5' as 1.5 hours, giving the same 4.50 as the first row.
    QTest::newRow("decimal comma") << "de_DE"
                                   << "1,5"
                                   << "0" << false << "£04.50";
    // '2h' counts as 2 hours and 'x' as 0 minutes, so 120 × 0.05 = 6.00.
    QTest::newRow("text reads by its leading number") << "en_GB"
                                                      << "2h"
                                                      << "x" << false << "£06.00";
    // A cost too large to compute leaves the label at the value it already had, here the opening
    // £00.00.
    QTest::newRow("too large keeps the last result") << "en_GB"
                                                     << "1e308"
                                                     << "1e308" << false << "£00.00";
}

void tst_Calculator::result() {
    QFETCH(QString, locale);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(bool, isp);
    QFETCH(QString, cost);
    // The row's locale is set for this test, so the boxes are read with that locale's decimal
    // separator.
    LocaleGuard guard(locale);
    ProfileSettings settings;
    // Timed ISP charging at 1.20 an hour enables the ISP check box, so the ISP row can add its
    // share.
    settings.unlimitedTime = false;
    settings.costPerHour = 1.2;
    settings.minCharge = 10; // not applied
    Calculator calculator(settings, 5);
    child<QLineEdit>(&calculator, "txtHours")->setText(hours);
    child<QLineEdit>(&calculator, "Time")->setText(minutes);
    child<QCheckBox>(&calculator, "chkIncludeISP")->setChecked(isp);
    recompute(calculator);
    QCOMPARE(child<QLabel>(&calculator, "Cost")->text(), cost);
}

void tst_Calculator::unlimitedTimeDisablesTheIspCharge() {
    ProfileSettings settings;
    // A default ProfileSettings has unlimited time, and with it the ISP check box opens disabled.
    QVERIFY(settings.unlimitedTime);
    Calculator calculator(settings, 1);
    QVERIFY(!child<QCheckBox>(&calculator, "chkIncludeISP")->isEnabled());
}

void tst_Calculator::okCloses() {
    ProfileSettings settings;
    Calculator calculator(settings, 1);
    calculator.show();
    child<QLineEdit>(&calculator, "txtHours")->setText(QStringLiteral("2"));
    // No recompute here: the shown calculator's own 100 ms timer must update the cost. 2 h at rate
    // 1 is 120 × 0.01 = 1.20, and no ISP charge is added because the default settings have
    // unlimited time.
    QTRY_COMPARE(child<QLabel>(&calculator, "Cost")->text(),
                 QStringLiteral("£01.20")); // by its own timer
    // Command1 is the OK button, and clicking it hides the window.
    QTest::mouseClick(child<QPushButton>(&calculator, "Command1"), Qt::LeftButton);
    QVERIFY(!calculator.isVisible());
}

void tst_Calculator::keysCloseIt_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each row names the control to focus and the key to press there. Keypad Enter carries
    // KeypadModifier, as a real keypad key would.
    QTest::newRow("Return in the hours") << "txtHours" << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter in the minutes")
        << "Time" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return on the rate") << "Rate" << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape in the hours") << "txtHours" << int(Qt::Key_Escape) << 0;
    QTest::newRow("Escape on the check box") << "chkIncludeISP" << int(Qt::Key_Escape) << 0;
}

// Return means OK and Escape closes, as in every other window: the key
// goes to the control that has the keyboard focus.
void tst_Calculator::keysCloseIt() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProfileSettings settings;
    // Timed ISP charging keeps the check box enabled, so it can take the focus in the Escape row;
    // a disabled widget can't.
    settings.unlimitedTime = false;
    Calculator calculator(settings, 1);
    calculator.show();
    calculator.activateWindow();
    // The focus only settles in an active window, so the test waits for activation before moving
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    auto* control = calculator.findChild<QWidget*>(focus);
    control->setFocus();
    // Waits until the named control really holds the focus, then sends the key to whatever has it,
    // as a user's key press would go.
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Polls until the window is hidden, so a close that happens after the key's handler returns
    // still counts.
    QTRY_VERIFY(!calculator.isVisible());
}

QTEST_MAIN(tst_Calculator)
#include "tst_calculator.moc"
