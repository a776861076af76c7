// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsSaver.h"

#include "NumberText.h"
#include "OptionsControls.h"
#include "ProfileSettings.h"
#include "RegistryError.h"
#include "Settings.h"
#include "ShownNumbers.h"
#include "StartWithDesktop.h"
#include "StoredForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

using namespace SettingsSchema;

namespace {

// The box's text by the user's number form, rounded down to a whole number.
std::optional<double> wholeNumber(const QLineEdit* box) {
    // A text that is not a number gives nullopt, so the caller keeps the old value. floor rounds
    // down, e.g. 2.7 gives 2 and -0.5 gives -1.
    const auto number = StoredForms::numberText(box->text()).value;
    if (!number)
        return std::nullopt;
    return std::floor(*number);
}

} // namespace

OptionsSaver::OptionsSaver(const OptionsControls& controls, const ShownNumbers& shown,
                           ProfileSettings& profile, Settings& store, const QString& openingSymbol)
    : m_c(controls)
    , m_shown(shown)
    , m_profile(profile)
    , m_store(store)
    , m_openingSymbol(openingSymbol) {}

void OptionsSaver::attempt(const std::function<void()>& step) {
    // Only RegistryError and autostart errors are caught and recorded, as "error #N: description"
    // or as the autostart description; any other exception leaves the saver.
    try {
        step();
    } catch (const RegistryError& error) {
        m_failures << tr("error #%1: %2").arg(error.number()).arg(error.description());
    } catch (const StartWithDesktop::AutostartError& error) {
        m_failures << error.description();
    }
}

template <typename Value> void OptionsSaver::write(const Setting& setting, const Value& value) {
    // Capturing by reference holds because attempt runs the lambda at once. By the time it runs,
    // the in-memory value has already been changed, so a failed write leaves memory updated.
    attempt([&] {
        m_store.saveProfileSetting(sectionName(setting), valueName(setting),
                                   storedText(setting, value));
    });
}

template <typename Value>
void OptionsSaver::writeRate(const Setting& field, int rateIndex, const Value& value) {
    attempt([&] {
        m_store.saveProfileSetting(sectionName(field), valueName(field, rateIndex),
                                   storedText(field, value));
    });
}

double OptionsSaver::money(const QLineEdit* box) const {
    // An unchanged box gives back the exact amount shown; an edited one is parsed after stripping
    // the symbol the box was shown with.
    return m_shown.read(box, [this](const QString& text) {
        return NumberText::stripCurrencySymbol(text, m_openingSymbol);
    });
}

void OptionsSaver::flag(bool& target, const QCheckBox* box, const Setting& setting) {
    // Memory is updated before the write, so the flag takes effect even if storing it fails.
    target = box->isChecked();
    write(setting, target);
}

void OptionsSaver::checkBoxes() {
    ProfileSettings& s = m_profile;
    flag(s.hideOnStart, m_c.hideOnStartCheck, kHideOnStart);
    flag(s.hideOnLogon, m_c.hideOnLogonCheck, kHideOnLogon);
    flag(s.askBeforeChanging, m_c.askBeforeRateChangeCheck, kAskBeforeChanging);
    flag(s.detectAutomatically, m_c.autoDetectCheck, kDetectAutomatically);
}

void OptionsSaver::startWithDesktop(const QString& programPath) {
    attempt([&] { StartWithDesktop::set(m_c.startWithDesktopCheck->isChecked(), programPath); });
}

void OptionsSaver::charges() {
    ProfileSettings& s = m_profile;
    // Rate names and amounts only go into memory here; chargeRates writes them after the dialog
    // has refilled the meter.
    s.minCharge = money(m_c.minChargeEdit);
    write(kMinCharge, s.minCharge);
    s.failCharge = money(m_c.failedDialCostEdit);
    write(kFailCharge, s.failCharge);
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        s.rate(i).name = m_c.rateNameEdits[i - 1]->text();
        s.rate(i).amount = money(m_c.ratePerMinuteEdits[i - 1]);
    }
}

void OptionsSaver::chargeRates() {
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        writeRate(kRateName, i, m_profile.rate(i).name);
        writeRate(kRateAmount, i, m_profile.rate(i).amount);
    }
}

std::optional<double> OptionsSaver::alarmTime() const {
    // When both boxes are unchanged, the stored seconds are kept exactly, even a time that is not
    // a whole number of minutes. Otherwise both are parsed and rounded down: hours 1 and minutes
    // 30.5 give (1 * 60 + 30) * 60 = 5400 seconds.
    if (m_shown.unchanged(m_c.alarmHoursEdit) && m_shown.unchanged(m_c.alarmMinutesEdit))
        return m_profile.alarmTime;
    const auto hours = wholeNumber(m_c.alarmHoursEdit);
    const auto minutes = wholeNumber(m_c.alarmMinutesEdit);
    // If either box is not a number, the whole edit is dropped.
    if (!hours || !minutes)
        return std::nullopt;
    return (*hours * 60 + *minutes) * 60;
}

void OptionsSaver::alarm() {
    ProfileSettings& s = m_profile;
    // An unchecked box stores None, whatever the kind combo shows.
    if (!m_c.useAlarmCheck->isChecked())
        s.alarm = AlarmKind::None;
    else
        s.alarm = m_c.alarmKindCombo->currentIndex() == OptionsControls::kAlarmOnCost
                      ? AlarmKind::Money
                      : AlarmKind::Time;
    write(kAlarmKind, s.alarm);

    // A new limit arms the alarm again; a new kind or total alone does not.
    const double newMoney = money(m_c.alarmMoneyEdit);
    // An unreadable time keeps the old one, so it does not count as a new limit.
    const double newTime = alarmTime().value_or(s.alarmTime);
    // Compared before assigning: only a changed amount or time clears alarmSounded, so the alarm
    // can sound again.
    if (newMoney != s.alarmMoney || newTime != s.alarmTime)
        s.alarmSounded = false;
    s.alarmMoney = newMoney;
    write(kAlarmMoney, s.alarmMoney);
    s.alarmTime = newTime;
    write(kAlarmTime, s.alarmTime);

    s.total = m_c.alarmTotalCombo->currentIndex() == OptionsControls::kAlarmOnThisSession
                  ? AlarmTotal::ThisSession
                  : AlarmTotal::Cumulative;
    write(kAlarmTotal, s.total);

    flag(s.autoDisconnect, m_c.autoDisconnectCheck, kAutoDisconnect);
    s.ispAlarm = m_c.ispAlarmCheck->isChecked();
    write(kIspAlarm, s.ispAlarm);
    // A text that is not an integer keeps the previous seconds; the value is written either way.
    if (const auto seconds = StoredForms::integerText(m_c.autoDisconnectSecondsEdit->text()).value)
        s.autoDisconnectTime = qint16(*seconds);
    write(kAutoDisconnectTime, s.autoDisconnectTime);
}

void OptionsSaver::log() {
    ProfileSettings& s = m_profile;
    flag(s.logEnabled, m_c.logCheck, kLogEnabled);
    flag(s.logComments, m_c.logCommentsCheck, kLogComments);
    flag(s.logFails, m_c.logFailedDialsCheck, kLogFails);
}

void OptionsSaver::display() {
    ProfileSettings& s = m_profile;
    s.currencySymbol = m_c.currencySymbolEdit->text();
    write(kCurrencySymbol, s.currencySymbol);
    s.taskBarDisplay =
        m_c.taskBarShowsRadios[0]->isChecked() ? TaskBarFigure::Time : TaskBarFigure::Money;
    write(kTaskBarDisplay, s.taskBarDisplay);
    s.taskBarFrom = m_c.taskBarFromRadios[0]->isChecked() ? TaskBarTotal::ThisSession
                                                          : TaskBarTotal::Cumulative;
    write(kTaskBarFrom, s.taskBarFrom);
}

void OptionsSaver::ispCharges() {
    ProfileSettings& s = m_profile;
    s.unlimitedTime = m_c.unlimitedTimeCheck->isChecked();
    write(kUnlimitedTime, s.unlimitedTime);
    // Unchanged text reads back the seconds remembered when shown. Edited text is taken as hours,
    // e.g. 2.5 gives 2.5 * 3600 = 9000 seconds.
    s.freeTimePerMonth = m_shown.read(m_c.freeTimeEdit, [](const QString& hours) {
        return NumberText::parseStoredNumber(hours) * 60 * 60;
    });
    write(kFreeTimePerMonth, s.freeTimePerMonth);
    s.costPerHour = money(m_c.costPerHourEdit);
    write(kCostPerHour, s.costPerHour);
    // A reset day that is not an integer keeps the old day, which is still written.
    if (const auto day = StoredForms::integer(m_c.resetDayEdit->text()).value)
        s.resetDay = qint16(*day);
    write(kResetDay, s.resetDay);
}

void OptionsSaver::detectionMode() {
    ProfileSettings& s = m_profile;
    // With neither of the first two radios checked, timing once connected is stored.
    if (m_c.timeFromDialRadio->isChecked())
        s.connectionDetectMode = DetectionMode::FromDialling;
    else if (m_c.compatibilityModeRadio->isChecked())
        s.connectionDetectMode = DetectionMode::Compatibility;
    else
        s.connectionDetectMode = DetectionMode::OnceConnected;
    write(kConnectionDetectMode, s.connectionDetectMode);
}
