#include "StoredTotals.h"

#include "ProfileSettings.h"

namespace StoredTotals {

QList<ProfileValueText> of(const ProfileSettings& profile) {
    using namespace SettingsSchema;
    return {
        ProfileValueText::of(kCumulativeTime, profile.CumulativeTime),
        ProfileValueText::of(kCumulativeMoney, profile.CumulativeMoney),
        ProfileValueText::of(kCumulativeLastReset, profile.CumulativeLastReset),
        ProfileValueText::of(kFreeTimeLeft, profile.FreeTimeLeft),
        ProfileValueText::of(kAlarmSounded, profile.AlarmSounded),
    };
}

ProfileValueText chargeRate(int rateIndex) {
    return ProfileValueText::of(SettingsSchema::kLastChargeRate, rateIndex);
}

} // namespace StoredTotals
