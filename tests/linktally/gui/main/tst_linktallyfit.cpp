// SPDX-License-Identifier: GPL-3.0-or-later
#include "../InEveryLanguage.h"
#include "AboutBox.h"
#include "AlarmWindow.h"
#include "AutoSelectDialog.h"
#include "Calculator.h"
#include "DisconnectAlarmWindow.h"
#include "FreeTimeDialog.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "ProfileChooser.h"
#include "SplashWindow.h"
#include "StoredSettings.h"
#include "TextFit.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Every window of linktally at the font sizes of common desktops, with a
// long currency symbol, large amounts and long names: no text may be cut,
// no window wider than the screen, and a window's caption must have room
// in its title bar. Run a second time by CTest at twice the scale; each run
// checks the English and the German texts.
class tst_LinktallyFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void mainWindowFits_data();
    void mainWindowFits();
    void profileChooserFits_data() { addSizes(); }
    void profileChooserFits();
    void smallWindowsFit_data();
    void smallWindowsFit();
    void calculatorWithAHugeResultFits_data() { addSizes(); }
    void calculatorWithAHugeResultFits();
    void failedHangUpFits_data() { addSizes(); }
    void failedHangUpFits();
    void editorsFit_data() { addSizes(); }
    void editorsFit();
    void screenshotsAt11Points();

private:
    static void addSizes();
    // The faults of a shown window, its caption's room included.
    static QStringList faultsOf(QWidget* window);
    MainWindow* loadMainWindow(int profileCount, const QString& cumulativeMoney);

    QFont m_defaultFont;
    std::unique_ptr<MainWindowFixture> m_f;
};

namespace {

const QString kLongProfile = QStringLiteral("Evening and weekend tariff for the whole family");
const QString kLongRate = QStringLiteral("Weekend evenings and holidays");

} // namespace

void tst_LinktallyFit::initTestCase() {
    // Keeps the application font as it was at start, so cleanup can undo each row's font size.
    m_defaultFont = QApplication::font();
}

void tst_LinktallyFit::cleanup() {
    // The help window is reached through HelpWindow::current() rather than a test's own pointer.
    // It is deleted here even when a check failed before the end of the test.
    if (HelpWindow* help = HelpWindow::current())
        delete help;
    m_f.reset();
    // Restoring the font makes each row start from the same default before TextFit::setFontSize
    // applies its own size.
    QApplication::setFont(m_defaultFont);
}

// Adds one row per entry of TextFit::kDesktopFontSizes, each named by its size in points.
void tst_LinktallyFit::addSizes() {
    QTest::addColumn<int>("points");
    for (int points : TextFit::kDesktopFontSizes)
        QTest::addRow("%d pt", points) << points;
}

QStringList tst_LinktallyFit::faultsOf(QWidget* window) {
    QStringList faults = TextFit::faults(window);
    // A title bar shows the caption beside the window's icon and buttons.
    const QFontMetrics metrics(window->font());
    // The caption's room is the window's width less four line heights for the icon and the
    // buttons. For example, a 400 px window with 20 px lines leaves 400 − 80 = 320 px.
    const int captionRoom = window->width() - 4 * metrics.height();
    const int needed = metrics.horizontalAdvance(window->windowTitle());
    // A frameless window has no title bar, so its caption is never checked.
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint) && needed > captionRoom)
        faults << QStringLiteral("caption '%1' needs %2 px, has %3 px")
                      .arg(window->windowTitle())
                      .arg(needed)
                      .arg(captionRoom);
    return faults;
}

// Replaces any earlier fixture, stores a profile whose names and figures are as wide as the test
// wants, then builds and loads a main window on it.
MainWindow* tst_LinktallyFit::loadMainWindow(int profileCount, const QString& cumulativeMoney) {
    m_f = std::make_unique<MainWindowFixture>();
    // The long profile name always comes first and is the one selected. Further profiles are named
    // Other2, Other3 and so on.
    QStringList names = {kLongProfile};
    for (int i = 2; i <= profileCount; ++i)
        names << QStringLiteral("Other%1").arg(i);
    StoredSettings::writeProfiles(names);
    // A four-character currency symbol, 3599999999 s of cumulative and free time, and the given
    // amount as the hourly cost and all five rates make the widest figures. Each rate also gets a
    // long name ending in its number.
    StoredSettings::write(kLongProfile, "Country", "Double", "CHF ");
    StoredSettings::write(kLongProfile, "CumulativeTotal", "Money", cumulativeMoney);
    StoredSettings::write(kLongProfile, "CumulativeTotal", "Time", "3599999999");
    StoredSettings::write(kLongProfile, "ISP Charges", "CostPerHour", cumulativeMoney);
    StoredSettings::write(kLongProfile, "ISP Charges", "UnlimitedTime", "False");
    StoredSettings::write(kLongProfile, "ISP Charges", "FreeTimeLeft", "3599999999");
    for (int i = 1; i <= 5; ++i) {
        StoredSettings::write(kLongProfile, "Charges", QStringLiteral("Name%1").arg(i),
                              kLongRate + QStringLiteral(" %1").arg(i));
        StoredSettings::write(kLongProfile, "Charges", QStringLiteral("Amount%1").arg(i),
                              cumulativeMoney);
    }
    m_f->state.profileNames = names;
    m_f->state.profileCount = qint16(profileCount);
    m_f->state.selectProfile(1);
    m_f->window = std::make_unique<MainWindow>(m_f->state, m_f->clock, m_f->line);
    m_f->window->load();
    return m_f->window.get();
}

void tst_LinktallyFit::mainWindowFits_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QString>("money");
    // Every size runs with one profile and with three, and with a fractional and a ten-digit
    // amount. With one profile the profile frame is hidden; with three it is shown.
    for (int points : TextFit::kDesktopFontSizes)
        for (int profiles : {1, 3})
            for (const char* money : {"123456.789", "1000000000"})
                QTest::addRow("%d pt, %d profiles, %s", points, profiles, money)
                    << points << profiles << QString::fromLatin1(money);
}

void tst_LinktallyFit::mainWindowFits() {
    QFETCH(int, points);
    QFETCH(int, profiles);
    QFETCH(QString, money);
    TextFit::setFontSize(points);
    MainWindow* window = loadMainWindow(profiles, money);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList faults = faultsOf(window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_LinktallyFit::profileChooserFits() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    ProfileChooser chooser({QStringLiteral("Default"), kLongProfile});
    // The chooser lives on the stack, so closing it must not delete it.
    chooser.setAttribute(Qt::WA_DeleteOnClose, false);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    const QStringList faults = faultsOf(&chooser);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_LinktallyFit::smallWindowsFit_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("window");
    for (int points : TextFit::kDesktopFontSizes)
        for (const char* window : {"splash", "alarm", "countdown", "about", "help"})
            QTest::addRow("%d pt, %s", points, window) << points << QString::fromLatin1(window);
}

void tst_LinktallyFit::smallWindowsFit() {
    QFETCH(int, points);
    QFETCH(QString, window);
    TextFit::setFontSize(points);
    Dialogs::setTestMode(true);
    // The alarm text carries a ten-digit amount after a four-character symbol, the widest message
    // the alarm windows are given here.
    const QString alarm = QStringLiteral("You have spent more than CHF 1000000000.00");
    FakeClock clock;
    std::unique_ptr<QWidget> shown;
    QWidget* help = nullptr;
    if (window == QLatin1String("splash"))
        shown = std::make_unique<SplashWindow>();
    else if (window == QLatin1String("alarm"))
        shown = std::make_unique<AlarmWindow>(alarm);
    else if (window == QLatin1String("countdown"))
        shown = std::make_unique<DisconnectAlarmWindow>(alarm, 30, clock, [] { return QString(); });
    else if (window == QLatin1String("about"))
        shown = std::make_unique<AboutBox>(AboutBox::Contents{
            MainWindow::tr("About Linktally"), QStringLiteral("Linktally"),
            MainWindow::tr("Keep track of how much money and time you spend on the Internet.,"),
            QStringLiteral(LINKTALLY_VERSION), QIcon()});
    else
        help = HelpWindow::showTopic(1000);
    // Exactly one of the two pointers is set, depending on the row.
    QWidget* looked = shown ? shown.get() : help;
    looked->show();
    QVERIFY(QTest::qWaitForWindowExposed(looked));
    const QStringList faults = faultsOf(looked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_LinktallyFit::calculatorWithAHugeResultFits() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    // The main window is loaded so the calculator gets the long profile's settings from m_f's
    // state. It stays in the fixture until cleanup, and Q_UNUSED below only silences the unused
    // name.
    MainWindow* window = loadMainWindow(1, QStringLiteral("123456.789"));
    Calculator calculator(m_f->state.profile, 1);
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    auto* hours = child<QLineEdit>(&calculator, "txtHours");
    hours->selectAll();
    // 1e300 hours, typed key by key, gives a cost of more than 300 characters. The calculator's
    // own timer puts it in the label, hence the polling check below.
    QTest::keyClicks(hours, QStringLiteral("1e300"));
    auto* cost = child<QLabel>(&calculator, "Cost");
    QTRY_VERIFY(cost->text().size() > 300);
    QTest::qWait(50); // the layout settles after the new text
    const QStringList faults = faultsOf(&calculator);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    Q_UNUSED(window);
}

void tst_LinktallyFit::failedHangUpFits() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    Dialogs::setTestMode(true);
    FakeClock clock;
    // The hang-up callback returns a long two-sentence failure message. Clicking Disconnect Now
    // makes the countdown show it in lblHangUpFailed, and that label must fit too.
    DisconnectAlarmWindow countdown(
        QStringLiteral("You have been connected for more than 10:00:00"), 30, clock, [] {
            return QStringLiteral(
                "The connection \"myisp\" (pppd 4242) could not be hung up: it belongs to "
                "another user. Hang it up as that user with poff, or in the network settings.");
        });
    countdown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&countdown));
    QTest::mouseClick(child<QPushButton>(&countdown, "cmdDisconnectNow"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>(&countdown, "lblHangUpFailed")->isVisible());
    // As in the calculator test, a short wait lets the layout take in the newly shown label before
    // measuring.
    QTest::qWait(50);
    const QStringList faults = faultsOf(&countdown);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_LinktallyFit::editorsFit() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    MainWindow* window = loadMainWindow(3, QStringLiteral("1000000000"));
    // The rates editor's faults are taken before it is hidden, so the free-time dialog is then
    // measured on its own over the same loaded window.
    AutoSelectDialog rates(m_f->state, *window->meter(), 2, [](int) {});
    rates.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rates));
    QStringList faults = faultsOf(&rates);
    rates.hide();
    FreeTimeDialog freeTime(*window->meter());
    freeTime.show();
    QVERIFY(QTest::qWaitForWindowExposed(&freeTime));
    faults << faultsOf(&freeTime);
    // One assertion covers both dialogs, so its message lists every fault of either.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The README's pictures: with LINKTALLY_SCREENSHOTS naming a folder, the
// main window and the options dialog at 11 pt, with ordinary figures.
void tst_LinktallyFit::screenshotsAt11Points() {
    const QString folder = qEnvironmentVariable("LINKTALLY_SCREENSHOTS");
    // Without the variable the test is skipped, so ordinary runs write no files.
    if (folder.isEmpty())
        QSKIP("set LINKTALLY_SCREENSHOTS to a folder to take the README's screenshots");
    TextFit::setFontSize(11);
    m_f = std::make_unique<MainWindowFixture>();
    const QStringList names = {QStringLiteral("Default"), QStringLiteral("Work")};
    // Two profiles are stored, so the profile frame is shown. 151380 s of cumulative time is
    // 42:03:00, and 54000 s of free time is 15 hours.
    StoredSettings::writeProfiles(names);
    StoredSettings::write("Default", "Country", "Double", "$");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "37.85");
    StoredSettings::write("Default", "CumulativeTotal", "Time", "151380");
    StoredSettings::write("Default", "ISP Charges", "CostPerHour", "0.5");
    StoredSettings::write("Default", "ISP Charges", "UnlimitedTime", "False");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "54000");
    m_f->state.profileNames = names;
    m_f->state.profileCount = 2;
    m_f->state.selectProfile(1);
    m_f->window = std::make_unique<MainWindow>(m_f->state, m_f->clock, m_f->line);
    MainWindow* window = m_f->window.get();
    window->load();
    // load() has already shown the window; the grab waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->grab().save(folder + QStringLiteral("/linktally-main.png")));
    // The Options button opens a window named frmOptions, found among the main window's children.
    // It is closed again so the next test starts without it.
    QTest::mouseClick(window->controls().optionsButton, Qt::LeftButton);
    QWidget* options = window->findChild<QWidget*>(QStringLiteral("frmOptions"));
    QVERIFY(options && QTest::qWaitForWindowExposed(options));
    QVERIFY(options->grab().save(folder + QStringLiteral("/linktally-options.png")));
    options->close();
}

LT_TEST_MAIN_IN_EVERY_LANGUAGE(tst_LinktallyFit)
#include "tst_linktallyfit.moc"
