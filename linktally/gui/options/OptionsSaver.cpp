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
    try {
        step();
    } catch (const RegistryError& error) {
        m_failures << QStringLiteral("error #%1: %2").arg(error.number()).arg(error.description());
    } catch (const StartWithDesktop::AutostartError& error) {
        m_failures << error.description();
    }
}

template <typename Value> void OptionsSaver::write(const Setting& setting, const Value& value) {
    attempt([&] {
        m_store.SaveProfileSetting(sectionName(setting), valueName(setting),
                                   storedText(setting, value));
    });
}

template <typename Value>
void OptionsSaver::writeRate(const Setting& field, int rateIndex, const Value& value) {
    attempt([&] {
        m_store.SaveProfileSetting(sectionName(field), valueName(field, rateIndex),
                                   storedText(field, value));
    });
}

double OptionsSaver::money(const QLineEdit* box) const {
    return m_shown.read(box, [this](const QString& text) {
        return NumberText::StripCurrencySymbol(text, m_openingSymbol);
    });
}

void OptionsSaver::flag(bool& target, const QCheckBox* box, const Setting& setting) {
    target = box->isChecked();
    write(setting, target);
}

void OptionsSaver::checkBoxes() {
    ProfileSettings& s = m_profile;
    flag(s.HideOnStart, m_c.hideOnStartCheck, kHideOnStart);
    flag(s.HideOnLogon, m_c.hideOnLogonCheck, kHideOnLogon);
    flag(s.AskBeforeChanging, m_c.askBeforeRateChangeCheck, kAskBeforeChanging);
    flag(s.Auto, m_c.autoDetectCheck, kAutoSelectRate);
}

void OptionsSaver::startWithDesktop(const QString& programPath) {
    attempt([&] { StartWithDesktop::set(m_c.startWithDesktopCheck->isChecked(), programPath); });
}

void OptionsSaver::charges() {
    ProfileSettings& s = m_profile;
    s.MinCharge = money(m_c.minChargeEdit);
    write(kMinCharge, s.MinCharge);
    s.FailCharge = money(m_c.failedDialCostEdit);
    write(kFailCharge, s.FailCharge);
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        s.rate(i).Name = m_c.rateNameEdits[i - 1]->text();
        s.rate(i).Amount = money(m_c.ratePerMinuteEdits[i - 1]);
    }
}

void OptionsSaver::chargeRates() {
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        writeRate(kRateName, i, m_profile.rate(i).Name);
        writeRate(kRateAmount, i, m_profile.rate(i).Amount);
    }
}

std::optional<double> OptionsSaver::alarmTime() const {
    if (m_shown.unchanged(m_c.alarmHoursEdit) && m_shown.unchanged(m_c.alarmMinutesEdit))
        return m_profile.AlarmTime;
    const auto hours = wholeNumber(m_c.alarmHoursEdit);
    const auto minutes = wholeNumber(m_c.alarmMinutesEdit);
    if (!hours || !minutes)
        return std::nullopt;
    return (*hours * 60 + *minutes) * 60;
}

void OptionsSaver::alarm() {
    ProfileSettings& s = m_profile;
    if (!m_c.useAlarmCheck->isChecked())
        s.Alarm = AlarmKind::None;
    else
        s.Alarm = m_c.alarmKindCombo->currentText() == u"Cost" ? AlarmKind::Money : AlarmKind::Time;
    write(kAlarmKind, s.Alarm);

    // A new limit arms the alarm again; a new kind or total alone does not.
    const double newMoney = money(m_c.alarmMoneyEdit);
    const double newTime = alarmTime().value_or(s.AlarmTime);
    if (newMoney != s.AlarmMoney || newTime != s.AlarmTime)
        s.AlarmSounded = false;
    s.AlarmMoney = newMoney;
    write(kAlarmMoney, s.AlarmMoney);
    s.AlarmTime = newTime;
    write(kAlarmTime, s.AlarmTime);

    s.Total = m_c.alarmTotalCombo->currentText() == u"This Session" ? AlarmTotal::ThisSession
                                                                    : AlarmTotal::Cumulative;
    write(kAlarmTotal, s.Total);

    flag(s.AutoDisconnect, m_c.autoDisconnectCheck, kAutoDisconnect);
    s.ISPAlarm = m_c.ispAlarmCheck->isChecked();
    write(kIspAlarm, s.ISPAlarm);
    if (const auto seconds = StoredForms::integerText(m_c.autoDisconnectSecondsEdit->text()).value)
        s.AutoDisconnectTime = qint16(*seconds);
    write(kAutoDisconnectTime, s.AutoDisconnectTime);
}

void OptionsSaver::log() {
    ProfileSettings& s = m_profile;
    flag(s.LogEnabled, m_c.logCheck, kLogEnabled);
    flag(s.LogComments, m_c.logCommentsCheck, kLogComments);
    flag(s.LogFails, m_c.logFailedDialsCheck, kLogFails);
}

void OptionsSaver::display() {
    ProfileSettings& s = m_profile;
    s.CurrencySymbol = m_c.currencySymbolEdit->text();
    write(kCurrencySymbol, s.CurrencySymbol);
    s.TaskBarDisplay =
        m_c.taskBarShowsRadios[0]->isChecked() ? TaskBarFigure::Time : TaskBarFigure::Money;
    write(kTaskBarDisplay, s.TaskBarDisplay);
    s.TaskBarFrom = m_c.taskBarFromRadios[0]->isChecked() ? TaskBarTotal::ThisSession
                                                          : TaskBarTotal::Cumulative;
    write(kTaskBarFrom, s.TaskBarFrom);
}

void OptionsSaver::ispCharges() {
    ProfileSettings& s = m_profile;
    s.UnlimitedTime = m_c.unlimitedTimeCheck->isChecked();
    write(kUnlimitedTime, s.UnlimitedTime);
    s.FreeTimePerMonth = m_shown.read(m_c.freeTimeEdit, [](const QString& hours) {
        return NumberText::ParseStoredNumber(hours) * 60 * 60;
    });
    write(kFreeTimePerMonth, s.FreeTimePerMonth);
    s.CostPerHour = money(m_c.costPerHourEdit);
    write(kCostPerHour, s.CostPerHour);
    if (const auto day = StoredForms::integer(m_c.resetDayEdit->text()).value)
        s.ResetDay = qint16(*day);
    write(kResetDay, s.ResetDay);
}

void OptionsSaver::detectionMode() {
    ProfileSettings& s = m_profile;
    if (m_c.timeFromDialRadio->isChecked())
        s.ConnectionDetectMode = DetectionMode::FromDialling;
    else if (m_c.compatibilityModeRadio->isChecked())
        s.ConnectionDetectMode = DetectionMode::Compatibility;
    else
        s.ConnectionDetectMode = DetectionMode::OnceConnected;
    write(kConnectionDetectMode, s.ConnectionDetectMode);
}
