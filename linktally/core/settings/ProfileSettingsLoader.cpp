// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileSettingsLoader.h"

#include "NumberText.h"
#include "RegistryError.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "SettingsWriter.h"
#include "StoredForms.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <optional>

using namespace SettingsSchema;

// A kept text wins over the store. On a read error the error is recorded and the target keeps its
// value. Otherwise convert stores the value and returns 0 or an error number, which is recorded
// with its description; the report holds only the first error's number and text.
template <typename Convert>
void ProfileSettingsLoader::read(const Setting& setting, const QString& name,
                                 const SettingDefault& def, Convert convert) {
    QString text;
    const QString section = sectionName(setting);
    // Texts are kept only after a run could not write them: mostly none.
    const auto kept = m_keptTexts.isEmpty() ? m_keptTexts.cend()
                                            : m_keptTexts.constFind(SettingsWriter::keptTextKey(
                                                  m_settings.sectionKey(section), name));
    try {
        text =
            kept != m_keptTexts.cend() ? *kept : m_settings.readProfileSetting(section, name, def);
    } catch (const RegistryError& e) {
        m_report.add(e.number(), e.description());
        return;
    }
    const int error = convert(text);
    if (error != 0)
        m_report.add(error, StoredForms::errorDescription(error));
}

// A rateIndex of 0 picks the setting's plain value name, and 1 to 5 picks that rate's own name.
// The target's current text is passed as the default.
void ProfileSettingsLoader::read(const Setting& setting, QString& target, int rateIndex) {
    const QString name = rateIndex ? valueName(setting, rateIndex) : valueName(setting);
    read(setting, name, target, [&](const QString& t) {
        target = t;
        return 0;
    });
}

void ProfileSettingsLoader::read(const Setting& setting, double& target, int rateIndex) {
    const QString name = rateIndex ? valueName(setting, rateIndex) : valueName(setting);
    // In the NumberText form, a text that doesn't convert leaves the target unchanged and its
    // error is reported. The other forms go through parseStoredNumber and never report an error.
    if (setting.form == ReadForm::NumberText) {
        read(setting, name, target, [&](const QString& t) {
            const auto c = StoredForms::numberText(t);
            if (c.value)
                target = *c.value;
            return c.error;
        });
        return;
    }
    // In the Date form, the default is the current value given as a date.
    const SettingDefault def =
        setting.form == ReadForm::Date ? SettingDefault::date(target) : SettingDefault(target);
    read(setting, name, def, [&](const QString& t) {
        target = NumberText::parseStoredNumber(t);
        return 0;
    });
}

void ProfileSettingsLoader::read(const Setting& setting, qint16& target) {
    // Integer and IntegerText are converted by different StoredForms routines. Either way the
    // target changes only when a value comes back.
    read(setting, valueName(setting), int(target), [&](const QString& t) {
        const auto c = setting.form == ReadForm::IntegerText ? StoredForms::integerText(t)
                                                             : StoredForms::integer(t);
        if (c.value)
            target = qint16(*c.value);
        return c.error;
    });
}

// The default comes from the setting's flagDefault, not from the target. The Flag form never
// reports an error. The text forms report one, and any nonzero value they give reads as true.
void ProfileSettingsLoader::read(const Setting& setting, bool& target) {
    const SettingDefault def = setting.flagDefault;
    if (setting.form == ReadForm::Flag) {
        read(setting, valueName(setting), def, [&](const QString& t) {
            target = StoredForms::flag(t);
            return 0;
        });
        return;
    }
    // Only FlagTextTrimmed trims the text before it is converted.
    const bool trimFirst = setting.form == ReadForm::FlagTextTrimmed;
    read(setting, valueName(setting), def, [&](const QString& t) {
        const auto c = StoredForms::flagText(trimFirst ? t.trimmed() : t);
        if (c.value)
            target = *c.value != 0;
        return c.error;
    });
}

// The report and the settings are reset first, so a value that fails to read keeps its default.
// Kept totals are applied before the preload so that it sees them. The scope guard drops the
// preload even when a read throws.
LoadReport ProfileSettingsLoader::load(ProfileSettings& s) {
    m_report = {};
    s = ProfileSettings{};
    applyKeptTotals();
    // Every setting is read: one read of the store instead of two a setting.
    m_settings.preloadProfile();
    const auto dropPreloaded = qScopeGuard([this] { m_settings.dropPreloadedProfile(); });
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
    // When applyKept() succeeds, the store holds what is to be read. Otherwise the kept texts are
    // loaded, take priority in read(), and the load carries one error.
    if (SettingsWriter::applyKept())
        return;
    m_keptTexts = SettingsWriter::keptTexts();
    m_report.add(Registry::kErrKeyNotWritable,
                 QCoreApplication::translate(
                     "ProfileSettingsLoader",
                     "The totals kept in %1 at the last exit can't be written to the "
                     "settings store %2 yet; Linktally goes on from them and writes "
                     "them with its next save.")
                     .arg(SettingsWriter::keptPath(), SettingsWriter::storePath()));
}

void ProfileSettingsLoader::readCumulativeTotals(ProfileSettings& s) {
    // If the stored reset day can't be read, today's day number stays as the date the totals were
    // last reset.
    s.cumulativeLastReset = m_today;
    read(kCumulativeLastReset, s.cumulativeLastReset);
    read(kCumulativeTime, s.cumulativeTime);
    read(kCumulativeMoney, s.cumulativeMoney);
}

void ProfileSettingsLoader::readCharges(ProfileSettings& s) {
    read(kMinCharge, s.minCharge);
    read(kFailCharge, s.failCharge);
    read(kAskBeforeChanging, s.askBeforeChanging);
    // The rates are reset to their defaults before each one is read over them.
    s.chargeRates = ProfileSettings::defaultChargeRates();
    for (int i = 1; i <= kRateCount; ++i)
        readChargeRate(s.rate(i), i);
}

void ProfileSettingsLoader::readChargeRate(ChargeRate& rate, int i) {
    read(kRateName, rate.name, i);
    // Each rate's amount starts at i / 100 (rate 3 gives 0.03), matching defaultChargeRates().
    rate.amount = i / 100.0;
    read(kRateAmount, rate.amount, i);
    read(kRateFromDay, rate.fromDay, i);
    read(kRateToDay, rate.toDay, i);
    read(kRateBeforeHour, rate.beforeHour, i);
    read(kRateAfterHour, rate.afterHour, i);
}

void ProfileSettingsLoader::readAlarm(ProfileSettings& s) {
    read(kAlarmKind, s.alarm);
    read(kAlarmMoney, s.alarmMoney);
    read(kAlarmTime, s.alarmTime);
    read(kIspAlarm, s.ispAlarm);
    read(kAutoDisconnect, s.autoDisconnect);
    read(kAutoDisconnectTime, s.autoDisconnectTime);
    read(kAlarmTotal, s.total);
    read(kAlarmSounded, s.alarmSounded);
}

void ProfileSettingsLoader::readLogAndMisc(ProfileSettings& s) {
    read(kLogEnabled, s.logEnabled);
    read(kLogComments, s.logComments);
    read(kLogFails, s.logFails);
    read(kLastChargeRate, s.lastChargeRate);
    read(kDetectAutomatically, s.detectAutomatically);
    read(kConnectionDetectMode, s.connectionDetectMode);
    read(kHideOnStart, s.hideOnStart);
    read(kHideOnLogon, s.hideOnLogon);
}

void ProfileSettingsLoader::readDisplay(ProfileSettings& s) {
    read(kCurrencySymbol, s.currencySymbol);
    read(kTaskBarDisplay, s.taskBarDisplay);
    read(kTaskBarFrom, s.taskBarFrom);
}

void ProfileSettingsLoader::readIspCharges(ProfileSettings& s) {
    read(kUnlimitedTime, s.unlimitedTime);
    read(kFreeTimePerMonth, s.freeTimePerMonth);
    read(kCostPerHour, s.costPerHour);
    read(kResetDay, s.resetDay);
    read(kFreeTimeLeft, s.freeTimeLeft);
    read(kIspLastResetMonth, s.ispLastResetMonth);
}
