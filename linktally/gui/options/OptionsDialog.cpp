// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsDialog.h"

#include "AppState.h"
#include "DisplayFormats.h"
#include "LogViewer.h"
#include "Meter.h"
#include "ModalPrompts.h"
#include "NewProfileDialog.h"
#include "NumberText.h"
#include "OptionsPages.h"
#include "OptionsSaver.h"
#include "ProfileMessages.h"
#include "StartWithDesktop.h"
#include "StartupMessages.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

using NumberText::defaultNumberText;

namespace {

// Builds the message shown after OK when a write failed. Only the first failure is named, so the
// list must not be empty; saveAndClose checks failures() before calling it.
QString settingsNotSaved(const QStringList& failures) {
    return StartupMessages::withContact(
        OptionsDialog::tr(
            "Some settings could not be saved (%1). They are in use now, but Linktally will "
            "have forgotten them the next time it starts.")
            .arg(failures.first()));
}

// A long currency symbol or a large amount widens its box so that it shows
// whole when the dialog opens, up to the room of an amount of 24 digits.
void widenToShowItsText(QLineEdit* box) {
    constexpr int kMostDigits = 24;
    // The width is the smaller of what the current text needs and what 24 zeros need, so a very
    // long symbol or amount is capped at that room.
    const int needed = std::min(OptionsControls::boxWidthFor(box, box->text()),
                                OptionsControls::boxWidthFor(box, QString(kMostDigits, u'0')));
    // The limits are only raised, never lowered, so a box the layout already made wider keeps its
    // room. The maximum is raised as well, so it never stays below the new minimum.
    if (needed > box->minimumWidth())
        box->setMinimumWidth(needed);
    if (needed > box->maximumWidth())
        box->setMaximumWidth(needed);
}

} // namespace

// m_openingSymbol keeps the currency symbol as it was on opening. Every money box is shown with
// it, and OptionsSaver strips that same symbol, so a symbol edited in the dialog before OK does
// not stop the amounts from being read back.
OptionsDialog::OptionsDialog(AppState& state, Meter& meter, UserPrompts& prompts,
                             HelpViewer showHelp, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_meter(meter)
    , m_prompts(prompts)
    , m_showHelp(std::move(showHelp))
    , m_c(OptionsControls::create(this))
    , m_profiles(state.profileNames, state.profileIndex)
    , m_openingSymbol(state.profile.currencySymbol) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Linktally Options"));
    // Filtering the dialog and every child that exists now lets eventFilter see key presses before
    // the focused control acts on them, so F1 and Ctrl+Tab work from inside a text box.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Reactions are connected before the settings are shown, so filling and setting the alarm kind
    // combo already shows the matching limit box through showAlarmLimitBox.
    connectReactions();
    showSettings();
}

// Does nothing when no viewer was given.
void OptionsDialog::showHelp(int topic) const {
    if (m_showHelp)
        m_showHelp(topic);
}

void OptionsDialog::connectReactions() {
    connect(m_c.pageTabs, &QTabWidget::currentChanged, this, &OptionsDialog::useHelpTopicOfPage);
    connect(m_c.autoDetectCheck, &QCheckBox::toggled, this,
            &OptionsDialog::setDetectionModeEnabled);
    connect(m_c.unlimitedTimeCheck, &QCheckBox::toggled, this,
            [this](bool on) { setIspChargesEnabled(!on); });
    connect(m_c.alarmKindCombo, &QComboBox::currentIndexChanged, this,
            &OptionsDialog::showAlarmLimitBox);
    connect(m_c.helpButton, &QPushButton::clicked, this, [this] { showHelp(m_helpTopic); });
    connect(m_c.viewLogButton, &QPushButton::clicked, this, &OptionsDialog::viewLog);
    connect(m_c.setFreeTimeLeftButton, &QPushButton::clicked, this,
            &OptionsDialog::freeTimeLeftRequested);
    // The buttons are held from index 0 but rates are numbered from 1, so the button at index 0
    // asks for rate 1.
    for (int i = 0; i < OptionsControls::kRateCount; ++i)
        connect(m_c.editAutoSelectButtons[i], &QPushButton::clicked, this,
                [this, i] { Q_EMIT autoSelectRequested(i + 1); });
    connect(m_c.newProfileButton, &QPushButton::clicked, this, &OptionsDialog::newProfile);
    connect(m_c.deleteProfileButton, &QPushButton::clicked, this, &OptionsDialog::deleteProfile);
    connect(m_c.okButton, &QPushButton::clicked, this, &OptionsDialog::saveAndClose);
    connect(m_c.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- Opening -------------------------------------------------------------------

void OptionsDialog::showSettings() {
    // currentChanged was connected after the tabs existed, so the first page's topic is set here
    // by hand.
    m_helpTopic = OptionsPages::kPages[0].helpTopic;
    centreOnScreen();
    // In the order of OptionsControls' kAlarm... indexes: what is saved is
    // the place of the item, whatever language it is shown in.
    m_c.alarmTotalCombo->addItems({tr("This Session"), tr("Cumulative")});
    m_c.alarmKindCombo->addItems({tr("Cost"), tr("Duration")});
    // The combos must be filled before showAlarm sets their indexes; an index set on an empty
    // combo would not take.
    showFlags();
    // Read through StartWithDesktop rather than from the profile settings.
    m_c.startWithDesktopCheck->setChecked(StartWithDesktop::entryExists());
    showCharges();
    showAlarm();
    showDisplay();
    showIspCharges();
    showProfileList();
    showDetectionMode();
}

void OptionsDialog::centreOnScreen() {
    // adjustSize runs first, so that width() and height() are the dialog's final size when it is
    // centred. For example, an area 1920 wide at x 0 and a dialog 600 wide give x = 660. With no
    // primary screen the dialog stays where it is.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void OptionsDialog::showFlags() {
    const ProfileSettings& s = m_state.profile;
    m_c.hideOnStartCheck->setChecked(s.hideOnStart);
    m_c.hideOnLogonCheck->setChecked(s.hideOnLogon);
    m_c.logCommentsCheck->setChecked(s.logComments);
    m_c.logFailedDialsCheck->setChecked(s.logFails);
    m_c.askBeforeRateChangeCheck->setChecked(s.askBeforeChanging);
    m_c.autoDetectCheck->setChecked(s.detectAutomatically);
    // setChecked emits toggled only on a change, so an unchecked setting would not reach the
    // detection radios through the connection; the direct call sets them either way.
    setDetectionModeEnabled(s.detectAutomatically);
}

// Formats with the opening symbol, not the profile's current one, so the text matches what
// OptionsSaver strips.
QString OptionsDialog::money(double amount, int extra) const {
    return DisplayFormats::formatMoney(amount, extra, m_openingSymbol);
}

void OptionsDialog::showMoney(QLineEdit* box, double amount, int extra) {
    // Recording the exact amount lets OK save it unrounded while the text is left as shown.
    m_shown.show(box, money(amount, extra), amount);
    widenToShowItsText(box);
}

void OptionsDialog::showCharges() {
    const ProfileSettings& s = m_state.profile;
    showMoney(m_c.minChargeEdit, s.minCharge, 1);
    showMoney(m_c.failedDialCostEdit, s.failCharge, 1);
    // Rates are numbered from 1 in the profile and from 0 in the control arrays.
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        m_c.rateNameEdits[i - 1]->setText(s.rate(i).name);
        showMoney(m_c.ratePerMinuteEdits[i - 1], s.rate(i).amount, 2);
    }
}

void OptionsDialog::showAlarm() {
    const ProfileSettings& s = m_state.profile;
    m_c.useAlarmCheck->setChecked(s.alarm != AlarmKind::None);
    // When there is no alarm, Cost is still selected, so the money limit box is the one shown
    // while the alarm is off.
    m_c.alarmKindCombo->setCurrentIndex(s.alarm == AlarmKind::Money || s.alarm == AlarmKind::None
                                            ? OptionsControls::kAlarmOnCost
                                            : OptionsControls::kAlarmOnDuration);

    showMoney(m_c.alarmMoneyEdit, s.alarmMoney, 1);
    // alarmTime is in seconds and is split into whole hours and the minutes left over. For
    // example, 5400 gives hours 1 and minutes 90 - 60 = 30. A time that is not a whole number of
    // minutes leaves a fraction in the minutes. Both boxes keep their exact values for OK.
    const double hours = std::trunc(s.alarmTime / 3600);
    m_shown.show(m_c.alarmHoursEdit, defaultNumberText(hours), hours);
    const double minutes = s.alarmTime / 60 - hours * 60;
    m_shown.show(m_c.alarmMinutesEdit, defaultNumberText(minutes), minutes);
    m_c.alarmTotalCombo->setCurrentIndex(s.total == AlarmTotal::ThisSession
                                             ? OptionsControls::kAlarmOnThisSession
                                             : OptionsControls::kAlarmOnCumulative);

    m_c.autoDisconnectCheck->setChecked(s.autoDisconnect);
    m_c.ispAlarmCheck->setChecked(s.ispAlarm);
    m_c.autoDisconnectSecondsEdit->setText(QString::number(s.autoDisconnectTime));
    m_c.logCheck->setChecked(s.logEnabled);
}

void OptionsDialog::showDisplay() {
    const ProfileSettings& s = m_state.profile;
    m_c.currencySymbolEdit->setText(s.currencySymbol);
    // Radio 0 stands for Time and for This Session, and radio 1 for the other choice;
    // OptionsSaver::display reads them by the same indexes.
    m_c.taskBarShowsRadios[s.taskBarDisplay == TaskBarFigure::Time ? 0 : 1]->setChecked(true);
    m_c.taskBarFromRadios[s.taskBarFrom == TaskBarTotal::ThisSession ? 0 : 1]->setChecked(true);
}

void OptionsDialog::showIspCharges() {
    const ProfileSettings& s = m_state.profile;
    m_c.unlimitedTimeCheck->setChecked(s.unlimitedTime);
    // Called directly for the same reason as in showFlags: toggled does not fire when the check
    // state is unchanged.
    setIspChargesEnabled(!s.unlimitedTime);
    // The box shows hours but remembers seconds, which is what OptionsSaver::ispCharges reads back
    // while the text is unchanged. Its parse of an edited text turns hours into seconds too.
    m_shown.show(m_c.freeTimeEdit, defaultNumberText(s.freeTimePerMonth / 3600),
                 s.freeTimePerMonth);
    showMoney(m_c.costPerHourEdit, s.costPerHour, 1);
    m_c.resetDayEdit->setText(QString::number(s.resetDay));
}

void OptionsDialog::showDetectionMode() {
    switch (m_state.profile.connectionDetectMode) {
    case DetectionMode::FromDialling:
        m_c.timeFromDialRadio->setChecked(true);
        break;
    case DetectionMode::Compatibility:
        m_c.compatibilityModeRadio->setChecked(true);
        break;
    // Any mode other than the two named ones, OnceConnected included, selects timing from the
    // moment of connection.
    default:
        m_c.timeWhenConnectedRadio->setChecked(true);
        break;
    }
}

// ---- Public routines -----------------------------------------------------------

void OptionsDialog::setIspChargesEnabled(bool enabled) {
    // Turned off while unlimited time is checked, both through the toggled connection and from
    // showIspCharges.
    for (QLabel* label : m_c.ispLabels)
        label->setEnabled(enabled);
    m_c.freeTimeEdit->setEnabled(enabled);
    m_c.costPerHourEdit->setEnabled(enabled);
    m_c.resetDayEdit->setEnabled(enabled);
    m_c.setFreeTimeLeftButton->setEnabled(enabled);
}

void OptionsDialog::showProfileList() {
    // Cleared first, so that refilling after New or Delete shows the working copy exactly, without
    // duplicates.
    m_c.profileList->clear();
    m_c.profileList->addItems(m_profiles.names());
}

void OptionsDialog::setDetectionModeEnabled(bool enabled) {
    m_c.detectionModeGroup->setEnabled(enabled);
    m_c.timeFromDialRadio->setEnabled(enabled);
    m_c.compatibilityModeRadio->setEnabled(enabled);
    m_c.timeWhenConnectedRadio->setEnabled(enabled);
}

// ---- Reactions -----------------------------------------------------------------

void OptionsDialog::useHelpTopicOfPage(int page) {
    // currentChanged sends -1 when the tab widget has no pages; any page out of range keeps the
    // present topic.
    if (page >= 0 && page < OptionsControls::kPageCount)
        m_helpTopic = OptionsPages::kPages[page].helpTopic;
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so the control that had focus never sees it; every other
    // event goes on as usual.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool OptionsDialog::handleKey(const QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        showHelp(m_helpTopic);
        return true;
    }
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
        // Moves one tab to the right and wraps, e.g. from the last of eight tabs (7) to (7 + 1) %
        // 8 = 0.
        m_c.pageTabs->setCurrentIndex((m_c.pageTabs->currentIndex() + 1) % m_c.pageTabs->count());
        return true;
    }
    // Only Ctrl alone moves between the tabs; with Shift nothing moves.
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           key->modifiers().testFlag(Qt::ControlModifier);
}

void OptionsDialog::showAlarmLimitBox() {
    // The cast gives both arms of the conditional one pointer type. Any index other than Cost,
    // including -1 while the combo is empty, shows the hours and minutes frame.
    m_c.alarmLimit->setCurrentWidget(m_c.alarmKindCombo->currentIndex() ==
                                             OptionsControls::kAlarmOnCost
                                         ? static_cast<QWidget*>(m_c.alarmMoneyEdit)
                                         : m_c.alarmTimeFrame);
}

void OptionsDialog::viewLog() {
    // A viewer that fails to start is reported, with no title, and nothing else changes.
    if (!LogViewer::start())
        m_prompts.message(LogViewer::cantStartMessage(), QString());
}

int OptionsDialog::selectedProfilePosition() const {
    const QList<QListWidgetItem*> selected = m_c.profileList->selectedItems();
    // Positions count from 1, so the first row is 1; 0 means nothing is selected and is passed on
    // as such.
    return selected.isEmpty() ? 0 : m_c.profileList->row(selected.first()) + 1;
}

// Like every window that waits for an answer it goes through ModalPrompts,
// so the end of the program closes it as cancelled.
void OptionsDialog::newProfile() {
    NewProfileDialog dialog(m_profiles, selectedProfilePosition(), m_prompts, this);
    // The tray is blocked only while the nested dialog runs and is released whatever its result;
    // the list is redrawn only when it was accepted.
    m_meter.blockTray();
    const int result = ModalPrompts::exec(dialog);
    m_meter.releaseTray();
    if (result == QDialog::Accepted)
        showProfileList();
}

void OptionsDialog::deleteProfile() {
    const int position = selectedProfilePosition();
    // checkDelete decides from the position alone. Only Allowed goes on to the question, and a
    // profile in use is named in its message.
    switch (m_profiles.checkDelete(position)) {
    case ProfileWorkingCopy::DeleteCheck::NothingToDo:
        return;
    case ProfileWorkingCopy::DeleteCheck::ProfileInUse:
        m_prompts.message(ProfileMessages::profileInUse(m_profiles.namesByPosition().at(position)),
                          QString());
        return;
    case ProfileWorkingCopy::DeleteCheck::Allowed:
        break;
    }
    if (!m_prompts.askYesNo(ProfileMessages::deleteQuestion(), ProfileMessages::deleteTitle()))
        return;
    // After a Yes, the profile is removed from the working copy and the list is redrawn from it.
    m_profiles.removeProfile(position);
    showProfileList();
}

// ---- OK ------------------------------------------------------------------------

void OptionsDialog::saveAndClose() {
    // The saver copies each page's controls into m_state.profile and writes them. The steps run in
    // this order, and a failed write does not stop the rest, because each failure is collected.
    OptionsSaver save(m_c, m_shown, m_state.profile, m_state.settings, m_openingSymbol);
    save.checkBoxes();
    save.startWithDesktop(QCoreApplication::applicationFilePath());
    save.charges();
    // The meter's rate list is refilled after charges() has put the new names and amounts in
    // memory but before chargeRates() writes them, so the meter uses the new rates even if those
    // writes fail.
    m_meter.fillRateList();
    save.chargeRates();
    save.alarm();
    save.log();
    // Read after checkBoxes() has stored the new detection flag. Automatic detection disables the
    // Start/Stop control and labels it Auto; otherwise the caption follows whether the meter is
    // timing.
    const bool automatic = m_state.profile.detectAutomatically;
    Q_EMIT startStopChanged(!automatic, automatic                ? tr("Auto")
                                        : m_meter.state().timing ? tr("Stop")
                                                                 : tr("Start"));
    save.display();
    save.ispCharges();
    // The working copy of the profile list is committed inside attempt, so a registry or autostart
    // error becomes one more failure instead of escaping from OK.
    save.attempt([this] { m_profiles.commit(m_state); });
    save.detectionMode();
    // Failures are reported once, naming the first, and the dialog closes either way, with the new
    // settings already in memory.
    if (!save.failures().isEmpty())
        m_prompts.message(settingsNotSaved(save.failures()), QString());
    accept();
}
