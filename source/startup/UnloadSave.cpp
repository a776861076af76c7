/*
 * Writes exit-time values through Settings::SaveProfileSetting, one section/name/text item at a
 * time. Each RegistryError is collected in a LoadReport rather than stopping the run, so a failure
 * of one value still lets the others be written.
 */
#include "UnloadSave.h"

#include "NumberText.h"
#include "ProfileSettings.h"
#include "RegistryError.h"
#include "Settings.h"

#include <cmath>
#include <initializer_list>

namespace UnloadSave {
namespace {

struct Item {
    const char* section;
    const char* name;
    QString text;
};

// Every item is attempted in the order given, even after a failure.
LoadReport save(Settings& settings, std::initializer_list<Item> items) {
    LoadReport report;
    for (const Item& item : items) {
        try {
            settings.SaveProfileSetting(QString::fromLatin1(item.section), QString::fromLatin1(item.name), item.text);
        } catch (const RegistryError& e) {
            report.add(e.number(), e.description());
        }
    }
    return report;
}

QString numberText(double value) { return NumberText::DefaultNumberText(value); }

QString wholeDayText(double dayNumber) {
    // The day number is passed through finiteOrZero and rounded to the nearest integer; for
    // example, 45123.6 is written as 45124.
    return QString::number(qint64(std::round(NumberText::finiteOrZero(dayNumber))));
}

} // namespace

LoadReport SaveChargeRate(Settings& settings, int rateIndex) {
    // The index is written as decimal text.
    return save(settings, {{"Misc", "LastChargeRate", QString::number(rateIndex)}});
}

LoadReport SaveTotals(Settings& settings, const ProfileSettings& profile) {
    return save(settings, {
                              {"CumulativeTotal", "Time", numberText(profile.CumulativeTime)},
                              {"CumulativeTotal", "Money", numberText(profile.CumulativeMoney)},
                              {"CumulativeTotal", "LastReset", wholeDayText(profile.CumulativeLastReset)},
                              {"ISP charges", "freetimeleft", numberText(profile.FreeTimeLeft)},
                              {"Alarm", "AlarmSounded",
                               profile.AlarmSounded ? QStringLiteral("True") : QStringLiteral("False")},
                          });
}

} // namespace UnloadSave
