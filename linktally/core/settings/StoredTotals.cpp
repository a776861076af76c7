// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredTotals.h"

#include "ProfileSettings.h"

namespace StoredTotals {

QList<ProfileValueText> of(const ProfileSettings& profile) {
    using namespace SettingsSchema;
    // The values are listed in the order the header gives. The charge rate is not among them; it
    // comes from chargeRate instead.
    return {
        ProfileValueText::of(kCumulativeTime, profile.cumulativeTime),
        ProfileValueText::of(kCumulativeMoney, profile.cumulativeMoney),
        ProfileValueText::of(kCumulativeLastReset, profile.cumulativeLastReset),
        ProfileValueText::of(kFreeTimeLeft, profile.freeTimeLeft),
        ProfileValueText::of(kAlarmSounded, profile.alarmSounded),
    };
}

ProfileValueText chargeRate(int rateIndex) {
    // Kept apart from the totals so that a caller can queue it on its own, as saveAtExit does
    // before the totals.
    return ProfileValueText::of(SettingsSchema::kLastChargeRate, rateIndex);
}

} // namespace StoredTotals
