// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoadReport.h"
#include "ProfileSettings.h"
#include "SettingsSchema.h"

#include <QHash>

#include <type_traits>

class Settings;
class SettingDefault;

// Reads every setting of the profile in use into memory, in the stored
// layout's order, writing back the default of every missing value (so the
// first run leaves the whole layout in the store). A value that can't be
// converted, or a default that can't be written, is a load error: it is
// reported in the LoadReport and that setting keeps its default.
class ProfileSettingsLoader {
public:
    ProfileSettingsLoader(Settings& settings, double todayDayNumber)
        : m_settings(settings)
        , m_today(todayDayNumber) {}

    LoadReport load(ProfileSettings& into);

private:
    void applyKeptTotals();
    void readCumulativeTotals(ProfileSettings& s);
    void readCharges(ProfileSettings& s);
    void readChargeRate(ChargeRate& rate, int i);
    void readAlarm(ProfileSettings& s);
    void readLogAndMisc(ProfileSettings& s);
    void readDisplay(ProfileSettings& s);
    void readIspCharges(ProfileSettings& s);

    // One setting each, read in the form the schema gives it; on failure
    // the target keeps its value. rateIndex names one of the charge rates.
    void read(const SettingsSchema::Setting& setting, QString& target, int rateIndex = 0);
    void read(const SettingsSchema::Setting& setting, double& target, int rateIndex = 0);
    void read(const SettingsSchema::Setting& setting, qint16& target);
    void read(const SettingsSchema::Setting& setting, bool& target);
    // A stored code: read as a 16-bit integer and kept, listed or not.
    template <typename Code>
    requires std::is_enum_v<Code>
    void read(const SettingsSchema::Setting& setting, Code& target) {
        auto code = qint16(target);
        read(setting, code);
        target = Code(code);
    }

    template <typename Convert>
    void read(const SettingsSchema::Setting& setting, const QString& name,
              const SettingDefault& def, Convert convert);

    Settings& m_settings;
    double m_today;
    LoadReport m_report;
    QHash<QString, QString> m_keptTexts; // what an earlier run kept and the store can't take yet
};
