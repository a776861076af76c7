#include "ProfileSettingsLoader.h"

#include "NumberText.h"
#include "RegistryError.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "SettingsWriter.h"
#include "StoredForms.h"

#include <optional>

namespace {

QString name(const char* n) {
    return QString::fromLatin1(n);
}
QString indexed(const char* n, int i) {
    return name(n) + QString::number(i);
}

} // namespace

template <typename Convert>
void ProfileSettingsLoader::read(const char* section, const QString& valueName,
                                 const SettingDefault& def, Convert convert) {
    QString text;
    const auto kept = m_keptTexts.constFind(
        SettingsWriter::keptTextKey(m_settings.sectionKey(name(section)), valueName));
    try {
        text = kept != m_keptTexts.cend()
                   ? *kept
                   : m_settings.ReadProfileSetting(name(section), valueName, def);
    } catch (const RegistryError& e) {
        m_report.add(e.number(), e.description());
        return;
    }
    const int error = convert(text);
    if (error != 0)
        m_report.add(error, StoredForms::errorDescription(error));
}

void ProfileSettingsLoader::text(const char* section, const QString& valueName, QString& target) {
    read(section, valueName, target, [&](const QString& t) {
        target = t;
        return 0;
    });
}

void ProfileSettingsLoader::number(const char* section, const QString& valueName, double& target) {
    read(section, valueName, target, [&](const QString& t) {
        target = NumberText::ParseStoredNumber(t);
        return 0;
    });
}

void ProfileSettingsLoader::date(const char* section, const char* valueName, double& target) {
    read(section, name(valueName), SettingDefault::date(target), [&](const QString& t) {
        target = NumberText::ParseStoredNumber(t);
        return 0;
    });
}

void ProfileSettingsLoader::integer(const char* section, const char* valueName, qint16& target) {
    read(section, name(valueName), int(target), [&](const QString& t) {
        const auto c = StoredForms::integer(t);
        if (c.value)
            target = qint16(*c.value);
        return c.error;
    });
}

void ProfileSettingsLoader::flag(const char* section, const char* valueName, bool& target,
                                 int defaultValue) {
    read(section, name(valueName), defaultValue, [&](const QString& t) {
        target = StoredForms::flag(t);
        return 0;
    });
}

void ProfileSettingsLoader::flagText(const char* section, const char* valueName, bool& target,
                                     const char* defaultText, bool trimFirst) {
    read(section, name(valueName), defaultText, [&](const QString& t) {
        const auto c = StoredForms::flagText(trimFirst ? t.trimmed() : t);
        if (c.value)
            target = *c.value != 0;
        return c.error;
    });
}

void ProfileSettingsLoader::integerText(const char* section, const char* valueName,
                                        qint16& target) {
    read(section, name(valueName), int(target), [&](const QString& t) {
        const auto c = StoredForms::integerText(t);
        if (c.value)
            target = qint16(*c.value);
        return c.error;
    });
}

void ProfileSettingsLoader::numberText(const char* section, const char* valueName, double& target) {
    read(section, name(valueName), target, [&](const QString& t) {
        const auto c = StoredForms::numberText(t);
        if (c.value)
            target = *c.value;
        return c.error;
    });
}

LoadReport ProfileSettingsLoader::load(ProfileSettings& s) {
    m_report = {};
    s = ProfileSettings{};
    applyKeptTotals();
    readCumulativeTotals(s);
    readCharges(s);
    readAlarm(s);
    readLogAndMisc(s);
    readDisplay(s);
    readIspCharges(s);
    return m_report;
}

// Totals an earlier run could not write before it ended go in first, so
// that they are the ones read; while the store can't take them they are
// read from where they are kept, and the meter writes them with its first
// save.
void ProfileSettingsLoader::applyKeptTotals() {
    m_keptTexts.clear();
    if (SettingsWriter::applyKept())
        return;
    m_keptTexts = SettingsWriter::keptTexts();
    m_report.add(Registry::kErrKeyNotWritable,
                 QStringLiteral("The totals kept in %1 at the last exit can't be written to the "
                                "settings store %2 yet; Linktally goes on from them and writes "
                                "them with its next save.")
                     .arg(SettingsWriter::keptPath(), SettingsWriter::storePath()));
}

void ProfileSettingsLoader::readCumulativeTotals(ProfileSettings& s) {
    s.CumulativeLastReset = m_today;
    date("CumulativeTotal", "LastReset", s.CumulativeLastReset);
    number("CumulativeTotal", name("Time"), s.CumulativeTime);
    number("CumulativeTotal", name("Money"), s.CumulativeMoney);
}

void ProfileSettingsLoader::readCharges(ProfileSettings& s) {
    number("Charges", name("MinCharge"), s.MinCharge);
    number("Charges", name("FailCharge"), s.FailCharge);
    flag("Charges", "AskBeforeChanging", s.AskBeforeChanging, 1);
    s.ChargeRates = ProfileSettings::defaultChargeRates();
    for (int i = 1; i <= 5; ++i)
        readChargeRate(s.rate(i), i);
}

void ProfileSettingsLoader::readChargeRate(ChargeRate& rate, int i) {
    text("Charges", indexed("Name", i), rate.Name);
    rate.Amount = i / 100.0;
    number("Charges", indexed("Amount", i), rate.Amount);
    number("Charges", indexed("FromDay", i), rate.FromDay);
    number("Charges", indexed("ToDay", i), rate.ToDay);
    number("Charges", indexed("BeforeHour", i), rate.BeforeHour);
    number("Charges", indexed("AfterHour", i), rate.AfterHour);
}

void ProfileSettingsLoader::readAlarm(ProfileSettings& s) {
    integer("Alarm", "Alarm", s.Alarm);
    number("Alarm", name("Money"), s.AlarmMoney);
    number("Alarm", name("time"), s.AlarmTime);
    flagText("Alarm", "ISPAlarm", s.ISPAlarm, "0");
    flagText("Alarm", "AutoDisconnect", s.AutoDisconnect, "0");
    integerText("Alarm", "AutoDisconnectTime", s.AutoDisconnectTime);
    integer("Alarm", "Total", s.Total);
    flagText("Alarm", "AlarmSounded", s.AlarmSounded, "False", true);
}

void ProfileSettingsLoader::readLogAndMisc(ProfileSettings& s) {
    flag("Log", "Enabled", s.LogEnabled, -1);
    flag("Log", "Comments", s.LogComments, 0);
    flag("Log", "LogFails", s.LogFails, -1);
    integer("Misc", "LastChargeRate", s.LastChargeRate);
    flag("Misc", "Auto", s.Auto, -1);
    integer("Misc", "ConnectionDetectMode", s.ConnectionDetectMode);
    flag("Misc", "HideOnStart", s.HideOnStart, 0);
    flag("Misc", "HideOnLogon", s.HideOnLogon, 0);
}

void ProfileSettingsLoader::readDisplay(ProfileSettings& s) {
    text("Country", name("Double"), s.CurrencySymbol);
    integer("TaskBar", "Display", s.TaskBarDisplay);
    integer("TaskBar", "From", s.TaskBarFrom);
}

void ProfileSettingsLoader::readIspCharges(ProfileSettings& s) {
    flagText("ISP Charges", "UnlimitedTime", s.UnlimitedTime, "-1");
    numberText("ISP Charges", "FreeTimePerMonth", s.FreeTimePerMonth);
    number("ISP Charges", name("CostPerHour"), s.CostPerHour);
    integer("ISP Charges", "ResetDay", s.ResetDay);
    number("ISP Charges", name("FreeTimeLeft"), s.FreeTimeLeft);
    integer("ISP Charges", "LastReset", s.IspLastResetMonth);
}
