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
    flag(s.HideOnStart, m_c.chkHideOnStart, kHideOnStart);
    flag(s.HideOnLogon, m_c.chkHideOnLogon, kHideOnLogon);
    flag(s.AskBeforeChanging, m_c.chkAskBeforeChanging, kAskBeforeChanging);
    flag(s.Auto, m_c.AutoCheckbox, kAutoSelectRate);
}

void OptionsSaver::startWithDesktop(const QString& programPath) {
    attempt([&] { StartWithDesktop::set(m_c.chkAutoRun->isChecked(), programPath); });
}

void OptionsSaver::charges() {
    ProfileSettings& s = m_profile;
    s.MinCharge = money(m_c.txtMinCharge);
    write(kMinCharge, s.MinCharge);
    s.FailCharge = money(m_c.txtFailCost);
    write(kFailCharge, s.FailCharge);
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        s.rate(i).Name = m_c.RateName[i - 1]->text();
        s.rate(i).Amount = money(m_c.PerMin[i - 1]);
    }
}

void OptionsSaver::chargeRates() {
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        writeRate(kRateName, i, m_profile.rate(i).Name);
        writeRate(kRateAmount, i, m_profile.rate(i).Amount);
    }
}

std::optional<double> OptionsSaver::alarmTime() const {
    if (m_shown.unchanged(m_c.txtATimeHours) && m_shown.unchanged(m_c.txtATimeMins))
        return m_profile.AlarmTime;
    const auto hours = wholeNumber(m_c.txtATimeHours);
    const auto minutes = wholeNumber(m_c.txtATimeMins);
    if (!hours || !minutes)
        return std::nullopt;
    return (*hours * 60 + *minutes) * 60;
}

void OptionsSaver::alarm() {
    ProfileSettings& s = m_profile;
    if (!m_c.chkUseAlarm->isChecked())
        s.Alarm = AlarmKind::None;
    else
        s.Alarm =
            m_c.cboACostDuration->currentText() == u"Cost" ? AlarmKind::Money : AlarmKind::Time;
    write(kAlarmKind, s.Alarm);

    // A new limit arms the alarm again; a new kind or total alone does not.
    const double newMoney = money(m_c.txtAMoney);
    const double newTime = alarmTime().value_or(s.AlarmTime);
    if (newMoney != s.AlarmMoney || newTime != s.AlarmTime)
        s.AlarmSounded = false;
    s.AlarmMoney = newMoney;
    write(kAlarmMoney, s.AlarmMoney);
    s.AlarmTime = newTime;
    write(kAlarmTime, s.AlarmTime);

    s.Total = m_c.cboATotal->currentText() == u"This Session" ? AlarmTotal::ThisSession
                                                              : AlarmTotal::Cumulative;
    write(kAlarmTotal, s.Total);

    flag(s.AutoDisconnect, m_c.chkAutoDisconnect, kAutoDisconnect);
    s.ISPAlarm = m_c.chkISPAlarm->isChecked();
    write(kIspAlarm, s.ISPAlarm);
    if (const auto seconds = StoredForms::integerText(m_c.chkAutoDisconnectTime->text()).value)
        s.AutoDisconnectTime = qint16(*seconds);
    write(kAutoDisconnectTime, s.AutoDisconnectTime);
}

void OptionsSaver::log() {
    ProfileSettings& s = m_profile;
    flag(s.LogEnabled, m_c.Log, kLogEnabled);
    flag(s.LogComments, m_c.chkLogComments, kLogComments);
    flag(s.LogFails, m_c.chkLogFails, kLogFails);
}

void OptionsSaver::display() {
    ProfileSettings& s = m_profile;
    s.CurrencySymbol = m_c.Cur->text();
    write(kCurrencySymbol, s.CurrencySymbol);
    s.TaskBarDisplay = m_c.TimeOrMoney[0]->isChecked() ? TaskBarFigure::Time : TaskBarFigure::Money;
    write(kTaskBarDisplay, s.TaskBarDisplay);
    s.TaskBarFrom =
        m_c.ThisSesOrCum[0]->isChecked() ? TaskBarTotal::ThisSession : TaskBarTotal::Cumulative;
    write(kTaskBarFrom, s.TaskBarFrom);
}

void OptionsSaver::ispCharges() {
    ProfileSettings& s = m_profile;
    s.UnlimitedTime = m_c.ChkUnlimitedTime->isChecked();
    write(kUnlimitedTime, s.UnlimitedTime);
    s.FreeTimePerMonth = m_shown.read(m_c.txtFreeTime, [](const QString& hours) {
        return NumberText::ParseStoredNumber(hours) * 60 * 60;
    });
    write(kFreeTimePerMonth, s.FreeTimePerMonth);
    s.CostPerHour = money(m_c.txtCostPerHour);
    write(kCostPerHour, s.CostPerHour);
    if (const auto day = StoredForms::integer(m_c.txtResetDay->text()).value)
        s.ResetDay = qint16(*day);
    write(kResetDay, s.ResetDay);
}

void OptionsSaver::detectionMode() {
    ProfileSettings& s = m_profile;
    if (m_c.optStart->isChecked())
        s.ConnectionDetectMode = DetectionMode::FromDialling;
    else if (m_c.optNT->isChecked())
        s.ConnectionDetectMode = DetectionMode::Compatibility;
    else
        s.ConnectionDetectMode = DetectionMode::OnceConnected;
    write(kConnectionDetectMode, s.ConnectionDetectMode);
}
