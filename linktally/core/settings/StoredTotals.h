// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsSchema.h"

#include <QList>
#include <QString>

struct ProfileSettings;

// One setting of the profile in use as saveProfileSetting writes it.
struct ProfileValueText {
    QString section;
    QString name;
    QString text;

    // The value in the setting's stored form.
    template <typename Value>
    static ProfileValueText of(const SettingsSchema::Setting& setting, const Value& value) {
        return {SettingsSchema::sectionName(setting), SettingsSchema::valueName(setting),
                SettingsSchema::storedText(setting, value)};
    }
};

// The values the meter writes back while it runs and at exit, in their
// stored forms.
namespace StoredTotals {

// The cumulative totals (LastReset as a whole day number), the free time
// left and whether an alarm went off.
QList<ProfileValueText> of(const ProfileSettings& profile);

// Misc/LastChargeRate.
ProfileValueText chargeRate(int rateIndex);

} // namespace StoredTotals
