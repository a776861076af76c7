// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "LogViewer.h"
#include "ModalPrompts.h"
#include "NewProfileDialog.h"
#include "OptionsPages.h"
#include "OptionsRig.h"
#include "ProfileMessages.h"
#include "SettingsPaths.h"
#include "StartWithDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>

namespace {

// Returns the caption a user sees: a button's text (check boxes and radio buttons are buttons
// too), a line edit's contents or a group box's title; any other widget gives an empty string.
QString shownText(const QWidget* w) {
    if (auto box = qobject_cast<const QAbstractButton*>(w))
        return box->text();
    if (auto edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    return QString();
}

// Clears first so at most one row is selected; a negative row leaves none, which the delete test
// uses to press Delete with nothing chosen.
void selectProfileRow(QListWidget* list, int row) {
    list->clearSelection();
    if (row >= 0)
        list->item(row)->setSelected(true);
}

} // namespace

// Tests the options dialog and New Profile against an OptionsRig, reading results from the
// controls, the profile settings in memory, the store, the scripted prompts and the signals the
// dialog sends.
class tst_OptionsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void pagesInTabOrder();
    void controlsNamedAndCaptioned_data();
    void controlsNamedAndCaptioned();
    void openShowsTheSettings();
    void detectionModeShownAndStored_data();
    void detectionModeShownAndStored();

    void okWithoutChangesRewritesEveryValueAsItWas();
    void alarmTimeStoredInSecondsAndShownAgain();
    void alarmRearmedOnlyByANewLimit_data();
    void alarmRearmedOnlyByANewLimit();
    void moneyBoxesStoreAPoint_data();
    void moneyBoxesStoreAPoint();
    void cancelWritesNothing();
    void failedWritesToldOnce();
    void startWithDesktopFollowsTheBox();
    void startWithDesktopBoxShowsWhetherTheEntryIsThere();
    void autostartEntryIsNotWritableByOthers_data();
    void autostartEntryIsNotWritableByOthers();
    void okRefillsRatesAndSetsStartStop();

    void ctrlTabAndHelpKeys();
    void alarmBoxFollowsCostOrDuration();
    void dependentControlsFollowTheirBoxes();
    void viewLogStartsTheViewerOrSaysWhy();
    void otherWindowsRequested();

    void newProfileName_data();
    void newProfileName();
    void newProfileNameTheStoreCantHoldIsRefused_data();
    void newProfileNameTheStoreCantHoldIsRefused();
    void newProfileCancelWritesNothing();
    void newProfileBaseWriteFailureReported();
    void newProfileFromTheProfilesPageThenCancel();
    void endOfTheProgramCancelsNewProfile_data();
    void endOfTheProgramCancelsNewProfile();
    void deleteProfile();
    void deleteOtherProfileKeepsTheOneInUse();
};

// After endAll every later prompt would answer at once as dismissed, so the reset keeps
// endOfTheProgramCancelsNewProfile from spilling into the next test.
void tst_OptionsDialog::cleanup() {
    // A window left open by a failed test must not block the next one.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    ModalPrompts::resetForTest();
}

void tst_OptionsDialog::pagesInTabOrder() {
    OptionsRig rig;
    auto dialog = rig.open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Linktally Options"));
    QTabWidget* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tbsOptions"));
    QVERIFY(tabs);
    // Eight pages, each with its caption, its tooltip from OptionsPages::kPages and the object
    // name PicOptions0 to PicOptions7 in tab order.
    QCOMPARE(tabs->count(), 8);
    const QStringList captions{"Misc",  "Auto", "Phone Charges", "ISP charges",
                               "Alarm", "Log",  "TaskBar",       "Profiles"};
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(tabs->tabText(k), captions.at(k));
        QCOMPARE(tabs->tabToolTip(k), QString::fromUtf8(OptionsPages::kPages[k].tooltip));
        QCOMPARE(tabs->widget(k)->objectName(), QStringLiteral("PicOptions%1").arg(k));
    }
    // One tooltip is spelled out here, so the kPages text is checked as well, not only that it is
    // what the tabs show.
    QCOMPARE(tabs->tabToolTip(3), QStringLiteral("Set ISP (Internet Service Provider) charges"));
    QCOMPARE(tabs->currentIndex(), 0);
    // The dialog opens on the first page, whose help topic is 1005.
    QCOMPARE(dialog->helpTopic(), 1005);
}

void tst_OptionsDialog::controlsNamedAndCaptioned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<std::pair<const char*, const char*>> rows{
        {"chkHideOnStart", "When the program is started."},
        {"chkHideOnLogon", "When you connect to the internet."},
        {"chkAutoRun", "Start Linktally when I log in."},
        {"AutoCheckbox", "Automatically detect connection and start timing."},
        {"optStart", "Automatically start timing when I start to connect."},
        {"optFully", "Automatically start timing only when I am properly connected."},
        {"optNT", "Compatibility mode: time from the dial on, and log no failed dials."},
        {"ConfigAutoSelect4", "Edit Auto Select"},
        {"chkAskBeforeChanging", "Ask me before automatically changing the charge rate."},
        {"ChkUnlimitedTime", "Unlimited free time"},
        {"cmdSetFreeTimeLeft", "Set free time left"},
        {"Command2", "Help"},
        {"chkUseAlarm", "Warn me when my"},
        {"chkISPAlarm", "Warn me when I run out of ISP free time"},
        {"chkAutoDisconnect", "Automatically disconnect from the Internet in"},
        {"Log", "Log all Internet time."},
        {"chkLogFails", "Log failed dials."},
        {"chkLogComments", " Add comments to log file."},
        {"Command3", "View Log"},
        {"TimeOrMoney0", "Time spent"},
        {"TimeOrMoney1", "Money spent"},
        {"ThisSesOrCum0", "This session"},
        {"ThisSesOrCum1", "Cumulative total"},
        {"Command4", "New Profile"},
        {"Command5", "Delete Profile"},
        {"cmdOK", "OK"},
        {"cmdCancel", "Cancel"},
    };
    // Each row's data tag is the object name, so a failure names the control.
    for (const auto& [name, text] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text);
}

void tst_OptionsDialog::controlsNamedAndCaptioned() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    OptionsRig rig;
    auto dialog = rig.open();
    const QList<QWidget*> found = dialog->findChildren<QWidget*>(name);
    // Exactly one match, so a name used twice anywhere in the dialog fails; the expected captions
    // keep their exact spacing, such as the leading blank before "Add comments".
    QCOMPARE(found.size(), 1);
    QCOMPARE(shownText(found.first()), text);
}

// The settings are changed in memory before open(), so the boxes must be filled from
// rig.state.profile, not reread from the store.
void tst_OptionsDialog::openShowsTheSettings() {
    OptionsRig rig;
    ProfileSettings& s = rig.state.profile;
    s.minCharge = 0.2;
    s.rate(2).name = QStringLiteral("Nights");
    s.rate(2).amount = 0.0125;
    s.alarm = AlarmKind::None;
    s.total = AlarmTotal::ThisSession;
    s.currencySymbol = QStringLiteral("€");
    s.taskBarDisplay = TaskBarFigure::Time;
    s.unlimitedTime = false;
    s.freeTimePerMonth = 5400;
    s.resetDay = 15;
    s.autoDisconnectTime = 40;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    // Money shows the symbol and a two-digit whole part: 0.2 becomes "€00.20", and 0.0125 keeps
    // its four decimals as "€00.0125".
    QCOMPARE(c.minChargeEdit->text(), QStringLiteral("€00.20"));
    QCOMPARE(c.rateNameEdits[1]->text(), QStringLiteral("Nights"));
    QCOMPARE(c.ratePerMinuteEdits[1]->text(), QStringLiteral("€00.0125"));
    QVERIFY(!c.useAlarmCheck->isChecked());
    // AlarmKind::None unticks the alarm box, while the kind combo still shows "Cost".
    QCOMPARE(c.alarmKindCombo->currentText(), QStringLiteral("Cost"));
    QCOMPARE(c.alarmTotalCombo->currentText(), QStringLiteral("This Session"));
    QCOMPARE(c.currencySymbolEdit->text(), QStringLiteral("€"));
    QVERIFY(c.taskBarShowsRadios[0]->isChecked());
    QVERIFY(c.taskBarFromRadios[1]->isChecked());
    // Free time is held in seconds and shown in hours: 5400 / 3600 = 1.5.
    QCOMPARE(c.freeTimeEdit->text(), QStringLiteral("1.5"));
    QCOMPARE(c.resetDayEdit->text(), QStringLiteral("15"));
    QCOMPARE(c.autoDisconnectSecondsEdit->text(), QStringLiteral("40"));
    QCOMPARE(c.profileList->count(), 1);
    // The profile list opens with no row selected, so Delete has nothing to act on until a row is
    // chosen.
    QVERIFY(c.profileList->selectedItems().isEmpty());
}

void tst_OptionsDialog::detectionModeShownAndStored_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("storedAfterOk");
    QTest::newRow("start") << 1 << "optStart"
                           << "1";
    QTest::newRow("fully") << 2 << "optFully"
                           << "2";
    QTest::newRow("nt") << 3 << "optNT"
                        << "3";
    // A mode outside 1 to 3, here 7, is shown as optFully, and OK then stores "2".
    QTest::newRow("any other") << 7 << "optFully"
                               << "2";
}

void tst_OptionsDialog::detectionModeShownAndStored() {
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(QString, storedAfterOk);
    OptionsRig rig;
    rig.state.profile.connectionDetectMode = DetectionMode(mode);
    auto dialog = rig.open();
    QVERIFY(dialog->findChild<QRadioButton*>(button)->isChecked());
    // OK writes the detection mode even though nothing was touched, which is how the stored value
    // for mode 7 becomes "2".
    dialog->controls().okButton->click();
    QCOMPARE(rig.stored(QStringLiteral("Misc"), QStringLiteral("ConnectionDetectMode")),
             storedAfterOk);
}

void tst_OptionsDialog::okWithoutChangesRewritesEveryValueAsItWas() {
    OptionsRig rig;
    ProfileSettings& s = rig.state.profile;
    // Values the boxes show rounded or converted.
    s.rate(1).amount = 0.012345;
    s.alarmMoney = 10.12345;
    s.alarmTime = 5430;
    s.freeTimePerMonth = 1000;
    s.costPerHour = 1.23456;
    // The first OK brings the store into the form OK writes; the dump taken after it is the
    // reference.
    rig.open()->controls().okButton->click();
    const QMap<QString, QString> first = OptionsRig::dump();
    const ProfileSettings before = s;

    // Junk written straight into the store, plus a set alarmSounded, which the second OK must not
    // disturb.
    s.alarmSounded = true;
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("Misc"),
                          QStringLiteral("HideOnStart"), QStringLiteral("junk"));
    StoredSettings::write(QStringLiteral("Default"), QStringLiteral("Alarm"),
                          QStringLiteral("Money"), QStringLiteral("junk"));
    auto dialog = rig.open();
    dialog->controls().okButton->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    // The whole store matches the first dump, so OK rewrites every value from memory, junk
    // included, not only the values whose boxes changed.
    QCOMPARE(OptionsRig::dump(), first);
    QVERIFY(s.alarmSounded);
    // Values shown rounded or converted come back at full precision when their boxes are left
    // alone: the stored rate stays "0.012345".
    QCOMPARE(s.rate(1).amount, 0.012345);
    // Compared with the value after the first OK, so a second OK changes it no further.
    QCOMPARE(s.alarmMoney, before.alarmMoney);
    QCOMPARE(s.alarmTime, 5430.0);
    QCOMPARE(s.freeTimePerMonth, 1000.0);
    QCOMPARE(s.costPerHour, 1.23456);
    QCOMPARE(rig.stored(QStringLiteral("Charges"), QStringLiteral("Amount1")),
             QStringLiteral("0.012345"));
    // An OK with nothing to report raises no prompt.
    QVERIFY(rig.prompts.shown.isEmpty());
}

void tst_OptionsDialog::alarmTimeStoredInSecondsAndShownAgain() {
    OptionsRig rig;
    {
        auto dialog = rig.open();
        const OptionsControls& c = dialog->controls();
        c.useAlarmCheck->setChecked(true);
        c.alarmKindCombo->setCurrentText(QStringLiteral("Duration"));
        c.alarmHoursEdit->setText(QStringLiteral("1"));
        c.alarmMinutesEdit->setText(QStringLiteral("30"));
        // 1 hour and 30 minutes: 1 × 3600 + 30 × 60 = 5400 seconds, with kind Duration stored as
        // "2".
        c.okButton->click();
    }
    QCOMPARE(rig.stored(QStringLiteral("Alarm"), QStringLiteral("Time")), QStringLiteral("5400"));
    QCOMPARE(rig.stored(QStringLiteral("Alarm"), QStringLiteral("Alarm")), QStringLiteral("2"));
    QCOMPARE(rig.state.profile.alarmTime, 5400.0);

    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    // Reopening splits 5400 seconds back into 1 hour and 30 minutes.
    QCOMPARE(c.alarmHoursEdit->text(), QStringLiteral("1"));
    QCOMPARE(c.alarmMinutesEdit->text(), QStringLiteral("30"));
    QCOMPARE(c.alarmKindCombo->currentText(), QStringLiteral("Duration"));
}

void tst_OptionsDialog::alarmRearmedOnlyByANewLimit_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rearmed");
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("money limit") << "money" << true;
    QTest::newRow("minutes") << "minutes" << true;
    // 0.4 minutes is expected to leave the limit at 3600 seconds and the alarm unrearmed, like
    // leaving the box alone.
    QTest::newRow("minutes typed as shown with a fraction") << "minutes same" << false;
    QTest::newRow("kind") << "kind" << false;
    QTest::newRow("total") << "total" << false;
    QTest::newRow("alarm off") << "off" << false;
    QTest::newRow("hours not a number") << "bad hours" << false;
}

// Rearmed means alarmSounded is cleared; only a changed limit may clear it, and changes that are
// not a new limit, or a value that is not a number, keep both limits as they were.
void tst_OptionsDialog::alarmRearmedOnlyByANewLimit() {
    QFETCH(QString, change);
    QFETCH(bool, rearmed);
    OptionsRig rig;
    ProfileSettings& s = rig.state.profile;
    s.alarm = AlarmKind::Money;
    s.alarmMoney = 2.5;
    s.alarmTime = 3600;
    s.alarmSounded = true;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    if (change == u"money")
        c.alarmMoneyEdit->setText(QStringLiteral("£05.00"));
    if (change == u"minutes")
        c.alarmMinutesEdit->setText(QStringLiteral("15"));
    if (change == u"minutes same")
        c.alarmMinutesEdit->setText(QStringLiteral("0.4"));
    if (change == u"kind")
        c.alarmKindCombo->setCurrentText(QStringLiteral("Duration"));
    if (change == u"total")
        c.alarmTotalCombo->setCurrentText(QStringLiteral("This Session"));
    if (change == u"off")
        c.useAlarmCheck->setChecked(false);
    if (change == u"bad hours")
        c.alarmHoursEdit->setText(QStringLiteral("one"));
    c.okButton->click();

    QCOMPARE(s.alarmSounded, !rearmed);
    // Every other row keeps the limits at 3600 seconds and 2.5.
    QCOMPARE(s.alarmTime, change == u"minutes" ? 4500.0 : 3600.0);
    QCOMPARE(s.alarmMoney, change == u"money" ? 5.0 : 2.5);
}

void tst_OptionsDialog::moneyBoxesStoreAPoint_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("newSymbol");
    QTest::addColumn<QString>("costPerHourStored");
    QTest::newRow("point locale") << "en_GB"
                                  << "£1.50"
                                  << "£"
                                  << "1.5";
    QTest::newRow("comma locale") << "de_DE"
                                  << "£1.50"
                                  << "£"
                                  << "1,5";
    QTest::newRow("comma typed in a comma locale") << "de_DE"
                                                   << "£1,50"
                                                   << "£"
                                                   << "1,5";
    QTest::newRow("symbol edited at the same time") << "en_GB"
                                                    << "£1.50"
                                                    << "€"
                                                    << "1.5";
}

void tst_OptionsDialog::moneyBoxesStoreAPoint() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, newSymbol);
    QFETCH(QString, costPerHourStored);
    // The locale is set up before the rig and dialog are made, so both see it.
    LocaleGuard guard(locale);
    OptionsRig rig;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    // The same text goes into five money boxes at once, so each of them is checked for the same
    // conversion.
    for (QLineEdit* box : {c.minChargeEdit, c.failedDialCostEdit, c.ratePerMinuteEdits[0],
                           c.alarmMoneyEdit, c.costPerHourEdit})
        box->setText(typed);
    c.currencySymbolEdit->setText(newSymbol);
    c.okButton->click();

    // The charges and the alarm money are always stored with a point, whatever the locale or the
    // separator typed.
    for (const char* name : {"MinCharge", "FailCharge", "Amount1"})
        QCOMPARE(rig.stored(QStringLiteral("Charges"), QString::fromLatin1(name)),
                 QStringLiteral("1.5"));
    QCOMPARE(rig.stored(QStringLiteral("Alarm"), QStringLiteral("Money")), QStringLiteral("1.5"));
    // The ISP's cost per hour keeps the user's own number form.
    QCOMPARE(rig.stored(QStringLiteral("ISP Charges"), QStringLiteral("CostPerHour")),
             costPerHourStored);
    QCOMPARE(rig.state.profile.rate(1).amount, 1.5);
    // The new symbol is stored under Country / Double even though the money boxes were typed with
    // the old one.
    QCOMPARE(rig.stored(QStringLiteral("Country"), QStringLiteral("Double")), newSymbol);
}

void tst_OptionsDialog::cancelWritesNothing() {
    OptionsRig rig;
    const QMap<QString, QString> before = OptionsRig::dump();
    const ProfileSettings saved = rig.state.profile;
    // Two rounds, one by the Cancel button and one by the close box, each changing many controls
    // before dismissing.
    for (const bool byCloseBox : {false, true}) {
        auto dialog = rig.open();
        const OptionsControls& c = dialog->controls();
        c.hideOnStartCheck->setChecked(true);
        c.startWithDesktopCheck->setChecked(true);
        c.rateNameEdits[0]->setText(QStringLiteral("Peak"));
        c.alarmMoneyEdit->setText(QStringLiteral("£9"));
        c.currencySymbolEdit->setText(QStringLiteral("$"));
        c.profileList->item(0)->setSelected(true);
        if (byCloseBox)
            dialog->close();
        else
            c.cancelButton->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
    // Store, memory and the autostart folder are as before both rounds: dismissing writes nothing.
    QCOMPARE(OptionsRig::dump(), before);
    QCOMPARE(rig.state.profile.rate(1).name, saved.rate(1).name);
    QCOMPARE(rig.state.profile.currencySymbol, saved.currencySymbol);
    QVERIFY(!rig.state.profile.hideOnStart);
    QVERIFY(!QFile::exists(StartWithDesktop::autostartFilePath()));
}

void tst_OptionsDialog::failedWritesToldOnce() {
    OptionsRig rig;
    auto dialog = rig.open();
    dialog->controls().currencySymbolEdit->setText(QStringLiteral("$"));
    dialog->controls().startWithDesktopCheck->setChecked(true);
    {
        // The store refuses writes only while this scope lasts, which covers the OK click.
        ReadOnlyStore readOnly;
        dialog->controls().okButton->click();
    }
    // Several values fail to save, but the user is told once.
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")).size(), 1);
    QVERIFY(rig.prompts.texts(QStringLiteral("message"))
                .first()
                .startsWith(QStringLiteral("Some settings could not be saved (error #")));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The new symbol is used for this run even though the store keeps "£", and the autostart entry
    // was not written either.
    QCOMPARE(rig.state.profile.currencySymbol, QStringLiteral("$")); // in use for this run
    QCOMPARE(rig.stored(QStringLiteral("Country"), QStringLiteral("Double")), QStringLiteral("£"));
    QVERIFY(!QFile::exists(StartWithDesktop::autostartFilePath()));
}

void tst_OptionsDialog::startWithDesktopFollowsTheBox() {
    OptionsRig rig;
    // Reads the run value from the current user's root as text; a value that exists but is empty
    // reads as an empty string too.
    const auto runValue = [] {
        return readRegistryValue(SettingsPaths::runKey(), SettingsPaths::runValueName(),
                                 Registry::HKEY_CURRENT_USER)
            .toText();
    };
    {
        auto dialog = rig.open();
        QVERIFY(!dialog->controls().startWithDesktopCheck->isChecked());
        dialog->controls().startWithDesktopCheck->setChecked(true);
        dialog->controls().okButton->click();
    }
    // Ticking stores this executable's path as the run value and writes an autostart entry whose
    // content includes execValue of that path.
    QCOMPARE(runValue(), QCoreApplication::applicationFilePath());
    QFile entry(StartWithDesktop::autostartFilePath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains(
        StartWithDesktop::execValue(QCoreApplication::applicationFilePath()).toUtf8()));
    // Closed so the file is not held open while the dialog removes it; exists() below checks the
    // path afresh.
    entry.close();

    auto dialog = rig.open();
    QVERIFY(dialog->controls().startWithDesktopCheck->isChecked());
    dialog->controls().startWithDesktopCheck->setChecked(false);
    dialog->controls().okButton->click();
    // Unticking leaves the run value in place as empty text, as has_value() shows, but removes the
    // entry file.
    QCOMPARE(runValue(), QString());
    QVERIFY(RegistryStore::current()
                .value(Registry::HKEY_CURRENT_USER, SettingsPaths::runKey(),
                       SettingsPaths::runValueName())
                .has_value());
    QVERIFY(!entry.exists());
}

// The session goes by the entry: removed by hand (or by a cleaner) the box
// is unticked although the stored value still says on, and made by hand it
// is ticked.
void tst_OptionsDialog::startWithDesktopBoxShowsWhetherTheEntryIsThere() {
    OptionsRig rig;
    StartWithDesktop::set(true, QCoreApplication::applicationFilePath());
    QVERIFY(QFile::remove(StartWithDesktop::autostartFilePath()));
    // The stored value still says on after the entry was deleted by hand.
    QVERIFY(StartWithDesktop::isOn());
    {
        auto dialog = rig.open();
        QVERIFY(!dialog->controls().startWithDesktopCheck->isChecked());
    }
    StartWithDesktop::set(false, QCoreApplication::applicationFilePath());
    QFile made(StartWithDesktop::autostartFilePath());
    QVERIFY(made.open(QIODevice::WriteOnly));
    // An empty file is enough for the box to show ticked.
    made.close();
    auto dialog = rig.open();
    QVERIFY(dialog->controls().startWithDesktopCheck->isChecked());
}

void tst_OptionsDialog::autostartEntryIsNotWritableByOthers_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("earlierEntry");
    QTest::newRow("umask 0") << 0 << false;
    QTest::newRow("umask 0022") << 0022 << false;
    QTest::newRow("umask 0, an earlier entry writable by all") << 0 << true;
}

// The desktop session runs what the entry says, so whatever the umask the
// entry is 0644 at most and the folders made for it 0755 at most.
void tst_OptionsDialog::autostartEntryIsNotWritableByOthers() {
    QFETCH(int, umask);
    QFETCH(bool, earlierEntry);
    OptionsRig rig;
    const QString config = rig.config.filePath(QStringLiteral("new/config"));
    // The configuration folder is moved to a path two levels below folders that do not exist, so
    // the save must create every folder up to autostart.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString entry = StartWithDesktop::autostartFilePath();
    // Gives the permission bits including setuid, setgid and sticky, or 07777 when stat fails, so
    // a missing path fails both checks below.
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                       : 07777u;
    };
    if (earlierEntry) {
        QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // chmod sets 0666 after creation, so this earlier entry is writable by everyone whatever
        // the umask.
        QVERIFY(::chmod(QFile::encodeName(entry).constData(), 0666) == 0);
    }

    // The chosen umask applies only while the dialog saves and is put back straight after.
    const mode_t umaskBefore = ::umask(mode_t(umask));
    {
        auto dialog = rig.open();
        dialog->controls().startWithDesktopCheck->setChecked(true);
        dialog->controls().okButton->click();
    }
    ::umask(umaskBefore);

    QVERIFY(QFile::exists(entry));
    // Any bit outside 0644 fails: an entry of 0664 leaves 0664 & ~0644 = 0020; the message prints
    // the mode as four octal digits.
    QVERIFY2((modeOf(entry) & ~0644u) == 0,
             qPrintable(QStringLiteral("the entry is %1").arg(modeOf(entry), 4, 8, QChar(u'0'))));
    // The folders of an earlier entry were made by mkpath under the test's own umask, so their
    // modes say nothing about the dialog.
    if (earlierEntry)
        return; // its folders were made by the test
    // Every folder the save created: "new", the config folder and its autostart folder must each
    // be 0755 at most.
    for (const QString& folder : {rig.config.filePath(QStringLiteral("new")), config,
                                  config + QStringLiteral("/autostart")})
        QVERIFY2(
            (modeOf(folder) & ~0755u) == 0,
            qPrintable(
                QStringLiteral("%1 is %2").arg(folder).arg(modeOf(folder), 4, 8, QChar(u'0'))));
}

// Three OK rounds, each emitting startStopChanged once with the button's enabled state and
// caption, and rateListChanged once, so three in all.
void tst_OptionsDialog::okRefillsRatesAndSetsStartStop() {
    OptionsRig rig;
    QSignalSpy rates(rig.meter.get(), &Meter::rateListChanged);
    struct Case {
        bool autoOn;
        bool timing;
        bool enabled;
        QString caption;
    };
    for (const Case& expected :
         {Case{true, false, false, "Auto"}, Case{false, false, true, "Start"},
          Case{false, true, true, "Stop"}}) {
        // Only the last round starts a connection, and it does so before the dialog opens.
        if (expected.timing)
            rig.meter->startConnection();
        auto dialog = rig.open();
        QSignalSpy startStop(dialog.get(), &OptionsDialog::startStopChanged);
        dialog->controls().autoDetectCheck->setChecked(expected.autoOn);
        dialog->controls().rateNameEdits[0]->setText(QStringLiteral("Peak"));
        dialog->controls().okButton->click();
        QCOMPARE(startStop.size(), 1);
        QCOMPARE(startStop.first().at(0).toBool(), expected.enabled);
        QCOMPARE(startStop.first().at(1).toString(), expected.caption);
    }
    QCOMPARE(rates.size(), 3);
    // The renamed first rate reaches the meter's display after OK.
    QCOMPARE(rig.meter->display().rateNames.first(), QStringLiteral("Peak"));
}

void tst_OptionsDialog::ctrlTabAndHelpKeys() {
    OptionsRig rig;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    c.pageTabs->setCurrentIndex(7);
    // On the last page the help topic is 1011.
    QCOMPARE(dialog->helpTopic(), 1011);
    // Ctrl+Tab from the last page wraps to the first, wherever the focus is.
    QTest::keyClick(c.profileList, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(c.pageTabs->currentIndex(), 0);
    QTest::keyClick(c.currencySymbolEdit, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(c.pageTabs->currentIndex(), 1);
    // Ctrl+Shift+Backtab from a box on page 1 is expected to leave the page at 1.
    QTest::keyClick(c.startWithDesktopCheck, Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.pageTabs->currentIndex(), 1);

    c.pageTabs->setCurrentIndex(4);
    // F1 on page 4 shows that page's topic, 1008, through the help callback the rig records.
    QTest::keyClick(c.alarmMoneyEdit, Qt::Key_F1);
    QCOMPARE(rig.helpShown, QList<int>{1008});
    // The auto-select editor's help leaves its topic behind until another tab is chosen.
    dialog->setHelpTopic(1006);
    c.helpButton->click();
    c.pageTabs->setCurrentIndex(3);
    c.helpButton->click();
    // A topic set from outside is used by Help until another page is chosen; page 3 then gives
    // 1007.
    QCOMPARE(rig.helpShown, (QList<int>{1008, 1006, 1007}));
}

void tst_OptionsDialog::alarmBoxFollowsCostOrDuration() {
    OptionsRig rig;
    rig.state.profile.alarm = AlarmKind::Time;
    auto dialog = rig.open();
    // Shown so isVisible() reflects the page, not merely the dialog being hidden.
    dialog->show();
    const OptionsControls& c = dialog->controls();
    c.pageTabs->setCurrentIndex(4);
    QVERIFY(c.alarmTimeFrame->isVisible());
    QVERIFY(!c.alarmMoneyEdit->isVisible());
    c.alarmKindCombo->setCurrentText(QStringLiteral("Cost"));
    QVERIFY(c.alarmMoneyEdit->isVisible());
    QVERIFY(!c.alarmTimeFrame->isVisible());
    // The money box and the time frame occupy the same spot, only one of them shown.
    QCOMPARE(c.alarmMoneyEdit->mapTo(dialog.get(), QPoint()),
             c.alarmTimeFrame->mapTo(dialog.get(), QPoint()));
}

void tst_OptionsDialog::dependentControlsFollowTheirBoxes() {
    OptionsRig rig;
    rig.state.profile.detectAutomatically = false;
    rig.state.profile.unlimitedTime = false;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    // With automatic detection off, the detection choices are disabled.
    QVERIFY(!c.detectionModeGroup->isEnabled());
    QVERIFY(!c.timeWhenConnectedRadio->isEnabled());
    QVERIFY(c.freeTimeEdit->isEnabled());
    QVERIFY(c.setFreeTimeLeftButton->isEnabled());

    c.autoDetectCheck->click();
    QVERIFY(c.detectionModeGroup->isEnabled());
    QVERIFY(c.timeFromDialRadio->isEnabled());
    // Unlimited free time disables every ISP field and label, but never its own box, so it can be
    // unticked again.
    c.unlimitedTimeCheck->click();
    for (QWidget* w :
         {static_cast<QWidget*>(c.freeTimeEdit), static_cast<QWidget*>(c.costPerHourEdit),
          static_cast<QWidget*>(c.resetDayEdit), static_cast<QWidget*>(c.setFreeTimeLeftButton),
          static_cast<QWidget*>(c.ispLabels.first())})
        QVERIFY(!w->isEnabled());
    QVERIFY(c.unlimitedTimeCheck->isEnabled());
}

void tst_OptionsDialog::viewLogStartsTheViewerOrSaysWhy() {
    OptionsRig rig;
    // A temporary bin folder holds a fake viewer script called tallyscope that writes its argument
    // count into a marker file.
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    const QString marker = bin.filePath(QStringLiteral("started"));
    {
        QFile script(bin.filePath(QStringLiteral("tallyscope")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$#\" > '" + QFile::encodeName(marker) + "'\n");
        script.close();
        // Owner read, write and execute only, enough for the script to be run.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto dialog = rig.open();
    // PATH holds only the fake viewer, so the button can find nothing else.
    qputenv("PATH", QFile::encodeName(bin.path()));
    dialog->controls().viewLogButton->click();
    // The viewer runs as a separate process, so its marker is polled for.
    QTRY_VERIFY(QFile::exists(marker));
    QTRY_COMPARE(QFile(marker).size(), qint64(2)); // "0\n": started without arguments
    QVERIFY(rig.prompts.shown.isEmpty());

    // PATH points at a folder that does not exist, so no viewer can be found; PATH is restored
    // right after the click.
    qputenv("PATH", QFile::encodeName(bin.filePath(QStringLiteral("nothing-here"))));
    dialog->controls().viewLogButton->click();
    qputenv("PATH", path);
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             QStringList{LogViewer::cantStartMessage()});
}

void tst_OptionsDialog::otherWindowsRequested() {
    OptionsRig rig;
    rig.state.profile.unlimitedTime = false; // the free-time button is disabled otherwise
    auto dialog = rig.open();
    QSignalSpy autoSelect(dialog.get(), &OptionsDialog::autoSelectRequested);
    QSignalSpy freeTime(dialog.get(), &OptionsDialog::freeTimeLeftRequested);
    // The buttons' 0-based positions are sent as 1-based numbers: button 2 asks for 3, button 0
    // for 1.
    dialog->controls().editAutoSelectButtons[2]->click();
    dialog->controls().editAutoSelectButtons[0]->click();
    QCOMPARE(autoSelect.size(), 2);
    QCOMPARE(autoSelect.at(0).at(0).toInt(), 3);
    QCOMPARE(autoSelect.at(1).at(0).toInt(), 1);
    dialog->controls().setFreeTimeLeftButton->click();
    QCOMPARE(freeTime.size(), 1);
}

void tst_OptionsDialog::newProfileName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxAfter");
    // Empty or blank names are refused with the enterName message and the box is left empty.
    QTest::newRow("empty") << "" << ProfileMessages::enterName() << "";
    QTest::newRow("blanks only") << "   " << ProfileMessages::enterName() << "";
    // Trimmed, "  Default " matches the existing name and is refused as a duplicate; names
    // differing only in letter case are accepted.
    QTest::newRow("same name after trimming")
        << "  Default " << ProfileMessages::duplicateName() << "Default";
    QTest::newRow("other letter case") << "default" << QString() << "default";
    QTest::newRow("trimmed new name") << " Work  " << QString() << "Work";
}

void tst_OptionsDialog::newProfileName() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    OptionsRig rig;
    ProfileWorkingCopy profiles(rig.state.profileNames, 1);
    NewProfileDialog dialog(profiles, 0, rig.prompts);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Profile"));
    dialog.nameEdit()->setText(typed);
    // The name box is trimmed in place, so it shows what was checked and, when accepted, what was
    // added.
    dialog.okButton()->click();

    QCOMPARE(dialog.nameEdit()->text(), boxAfter);
    const bool refused = !message.isEmpty();
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             refused ? QStringList{message} : QStringList{});
    // A refused name leaves the dialog open with its result still Rejected and the working copy at
    // one profile.
    QCOMPARE(dialog.result(), refused ? int(QDialog::Rejected) : int(QDialog::Accepted));
    QCOMPARE(profiles.count(), refused ? 1 : 2);
    if (!refused)
        QCOMPARE(profiles.names().last(), boxAfter);
}

void tst_OptionsDialog::newProfileNameTheStoreCantHoldIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem"); // empty: the name is taken
    // 300 characters and a key part of 256 characters both break the store's 255-character limit
    // for a key name.
    QTest::newRow("300 characters")
        << QString(300, u'p') << "a key name is longer than 255 characters";
    QTest::newRow("a part of 256 characters")
        << "Work\\" + QString(256, u'p') << "a key name is longer than 255 characters";
    // 255 characters exactly is the longest name accepted.
    QTest::newRow("255 characters") << QString(255, u'p') << "";
}

// Every profile the dialog creates can go through a backup (export and
// import) of the settings store.
void tst_OptionsDialog::newProfileNameTheStoreCantHoldIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    OptionsRig rig;
    ProfileWorkingCopy profiles(rig.state.profileNames, 1);
    NewProfileDialog dialog(profiles, 1, rig.prompts);
    dialog.show();
    QTest::keyClicks(dialog.nameEdit(), typed);
    // Return triggers OK from the name box, as a user would.
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);

    const bool refused = !problem.isEmpty();
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             refused ? QStringList{ProfileMessages::nameNotStorable(problem)} : QStringList{});
    QCOMPARE(dialog.result(), refused ? int(QDialog::Rejected) : int(QDialog::Accepted));
    QCOMPARE(profiles.count(), refused ? 1 : 2);
    // The profile's key exists as soon as New Profile accepts, before any options dialog OK.
    QCOMPARE(RegistryStore::current().keyExists(Registry::HKEY_LOCAL_MACHINE,
                                                Settings::profileKey(typed)),
             !refused);
}

void tst_OptionsDialog::newProfileCancelWritesNothing() {
    OptionsRig rig;
    ProfileWorkingCopy profiles(rig.state.profileNames, 1);
    NewProfileDialog dialog(profiles, 1, rig.prompts);
    dialog.nameEdit()->setText(QStringLiteral("Work"));
    // Cancel with a name typed writes no key and adds nothing.
    dialog.cancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(profiles.count(), 1);
    QVERIFY(!RegistryStore::current().keyExists(Registry::HKEY_LOCAL_MACHINE,
                                                Settings::profileKey(QStringLiteral("Work"))));
}

void tst_OptionsDialog::newProfileBaseWriteFailureReported() {
    OptionsRig rig;
    ProfileWorkingCopy profiles(rig.state.profileNames, 1);
    NewProfileDialog dialog(profiles, 1, rig.prompts);
    dialog.nameEdit()->setText(QStringLiteral("Work"));
    {
        // Writes are refused only while this scope lasts, so the key cannot be created during the
        // OK click.
        ReadOnlyStore readOnly;
        dialog.okButton()->click();
    }
    const QStringList messages = rig.prompts.texts(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    // One message naming the profile and its error number; the dialog stays rejected and the
    // working copy unchanged.
    QVERIFY2(messages.first().startsWith(
                 QStringLiteral("The profile \"Work\" could not be created (error #")),
             qPrintable(messages.first()));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(profiles.names(), QStringList{QStringLiteral("Default")});
}

void tst_OptionsDialog::newProfileFromTheProfilesPageThenCancel() {
    OptionsRig rig;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    selectProfileRow(c.profileList, 0);
    bool trayReadyWhileOpen = true;
    // whenModal acts from inside New Profile's own event loop, where the click below is still
    // running.
    whenModal([&](QWidget* modal) {
        auto* newProfile = qobject_cast<NewProfileDialog*>(modal);
        QVERIFY(newProfile);
        // Recorded while New Profile is open, to show the meter's tray is not ready then.
        trayReadyWhileOpen = rig.meter->trayReady();
        newProfile->nameEdit()->setText(QStringLiteral("Work"));
        newProfile->okButton()->click();
    });
    c.newProfileButton->click();

    // The tray is unavailable during New Profile and back afterwards.
    QVERIFY(!trayReadyWhileOpen);
    QVERIFY(rig.meter->trayReady());
    QCOMPARE(c.profileList->count(), 2);
    QCOMPARE(c.profileList->item(1)->text(), QStringLiteral("Work"));
    // Cancelling the options dialog does not undo the key New Profile already wrote.
    c.cancelButton->click();

    // Only the new profile's key with its Base stays behind.
    QCOMPARE(rig.state.profileCount, qint16(1));
    QCOMPARE(
        readRegistryValue(SettingsPaths::programKey(), QStringLiteral("NumOfProfiles")).toText(),
        QStringLiteral("1"));
    const QString workKey = Settings::profileKey(QStringLiteral("Work"));
    const QList<RegistryStore::StoredValue> values =
        RegistryStore::current().values(Registry::HKEY_LOCAL_MACHINE, workKey);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.first().name, QStringLiteral("Base"));
    // Base records the profile the new one was made from, "Default", the row selected on the
    // Profiles page.
    QCOMPARE(readRegistryValue(workKey, QStringLiteral("Base")).toText(),
             QStringLiteral("Default"));
    QVERIFY(RegistryStore::current().subKeys(Registry::HKEY_LOCAL_MACHINE, workKey).isEmpty());
}

void tst_OptionsDialog::endOfTheProgramCancelsNewProfile_data() {
    QTest::addColumn<bool>("openWhenTheEndComes");
    QTest::newRow("open, a name typed") << true;
    QTest::newRow("asked for after the end has begun") << false;
}

// A termination signal or the end of the desktop session (ModalPrompts'
// end) closes New Profile as cancelled, as it closes every other window
// that waits for an answer: no profile is created, and the program closes
// only once the dialog has returned to the options dialog.
void tst_OptionsDialog::endOfTheProgramCancelsNewProfile() {
    QFETCH(bool, openWhenTheEndComes);
    OptionsRig rig;
    auto dialog = rig.open();
    dialog->show();
    const OptionsControls& c = dialog->controls();
    c.pageTabs->setCurrentIndex(7);
    // The Profiles page is shown with the only profile selected, as a user would have it before
    // pressing New Profile.
    selectProfileRow(c.profileList, 0);

    int closes = 0;
    bool trayReadyAtClose = false;
    // The close callback counts its calls and records whether the tray is back, which shows
    // whether New Profile had already returned.
    const auto closeProgram = [&] {
        ++closes;
        trayReadyAtClose = rig.meter->trayReady();
    };
    bool shown = false;
    // Polls for New Profile while the click below is running.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* newProfile = qobject_cast<NewProfileDialog*>(QApplication::activeModalWidget());
        if (!newProfile || !newProfile->isVisible() || shown)
            return;
        shown = true;
        if (!openWhenTheEndComes) {
            newProfile->reject(); // so that the test ends where the fault would hang it
            return;
        }
        QTest::keyClicks(newProfile->nameEdit(), QStringLiteral("Work"));
        ModalPrompts::endAll(closeProgram);
    });
    watch.start();
    // Ending first means the New Profile asked for by the click must answer at once as dismissed,
    // without being seen open.
    if (!openWhenTheEndComes)
        ModalPrompts::endAll(closeProgram);
    // The click runs New Profile inside it and returns only after New Profile has returned.
    QTest::mouseClick(c.newProfileButton, Qt::LeftButton);
    watch.stop();

    QCOMPARE(shown, openWhenTheEndComes);
    QVERIFY(!QApplication::activeModalWidget());
    // Polled, as the close runs after the prompts have returned, and only once.
    QTRY_COMPARE(closes, 1);
    QVERIFY2(trayReadyAtClose, "the program closed while New Profile was still open");
    QVERIFY(rig.meter->trayReady());
    // No profile named Work is added to the list, the working copy or the store.
    QCOMPARE(c.profileList->count(), 1);
    QCOMPARE(dialog->profiles().count(), 1);
    QVERIFY(!RegistryStore::current().keyExists(Registry::HKEY_LOCAL_MACHINE,
                                                Settings::profileKey(QStringLiteral("Work"))));
}

void tst_OptionsDialog::deleteProfile() {
    OptionsRig rig({"Home", "Work"}, 1);
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();

    // With no row selected Delete does nothing and asks nothing.
    selectProfileRow(c.profileList, -1);
    c.deleteProfileButton->click();
    QVERIFY(rig.prompts.shown.isEmpty());

    selectProfileRow(c.profileList, 0);
    c.deleteProfileButton->click();
    // Row 0 is the profile in use, so deleting it is refused with a message and never asked about.
    QCOMPARE(rig.prompts.texts(QStringLiteral("message")),
             QStringList{ProfileMessages::profileInUse("Home")});
    QVERIFY(rig.prompts.texts(QStringLiteral("yesno")).isEmpty());

    selectProfileRow(c.profileList, 1);
    // The scripted answer No declines the first question and the list keeps both rows.
    rig.prompts.answers = {false};
    c.deleteProfileButton->click();
    QCOMPARE(c.profileList->count(), 2);
    // The second click, with no scripted answer left, removes the row; prompts are recorded as
    // kind, title and text joined by bars.
    c.deleteProfileButton->click();
    QCOMPARE(rig.prompts.shown.last(), QStringLiteral("yesno|Delete|Delete profile?"));
    QCOMPARE(c.profileList->count(), 1);

    // One profile left: nothing is asked.
    rig.prompts.shown.clear();
    // With one profile left Delete asks nothing.
    selectProfileRow(c.profileList, 0);
    c.deleteProfileButton->click();
    QVERIFY(rig.prompts.shown.isEmpty());
}

void tst_OptionsDialog::deleteOtherProfileKeepsTheOneInUse() {
    // The third profile, "Away", is the one in use.
    OptionsRig rig({"Home", "Work", "Away"}, 3);
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    selectProfileRow(c.profileList, 0);
    c.deleteProfileButton->click();
    c.okButton->click();

    QCOMPARE(rig.state.profileNames, (QStringList{"Work", "Away"}));
    // Deleting "Home" shifts the rows, so OK moves the index from 3 to 2 to keep pointing at
    // "Away", and stores a count of "2".
    QCOMPARE(rig.state.profileIndex, qint16(2));
    QCOMPARE(rig.state.currentProfileName(), QStringLiteral("Away"));
    QCOMPARE(
        readRegistryValue(SettingsPaths::programKey(), QStringLiteral("NumOfProfiles")).toText(),
        QStringLiteral("2"));
}

QTEST_MAIN(tst_OptionsDialog)
#include "tst_optionsdialog.moc"
