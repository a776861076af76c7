#pragma once

#include "LoadReport.h"
#include "ProfileSettings.h"

#include <QHash>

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

    // One setting each; on failure the target keeps its value.
    void text(const char* section, const QString& name, QString& target);
    void number(const char* section, const QString& name, double& target);
    void date(const char* section, const char* name, double& target);
    void integer(const char* section, const char* name, qint16& target);
    void flag(const char* section, const char* name, bool& target, int defaultValue);
    void flagText(const char* section, const char* name, bool& target, const char* defaultText,
                  bool trimFirst = false);
    void integerText(const char* section, const char* name, qint16& target);
    void numberText(const char* section, const char* name, double& target);

    template <typename Convert>
    void read(const char* section, const QString& name, const SettingDefault& def, Convert convert);

    Settings& m_settings;
    double m_today;
    LoadReport m_report;
    QHash<QString, QString> m_keptTexts; // what an earlier run kept and the store can't take yet
};
