#include "StoredTotals.h"

#include "NumberText.h"
#include "ProfileSettings.h"

#include <cmath>

namespace StoredTotals {
namespace {

QString numberText(double value) {
    return NumberText::DefaultNumberText(value);
}

QString wholeDayText(double dayNumber) {
    return QString::number(qint64(std::round(NumberText::finiteOrZero(dayNumber))));
}

} // namespace

QList<ProfileValueText> of(const ProfileSettings& profile) {
    using namespace SettingsSchema;
    return {
        ProfileValueText::of(kCumulativeTime, numberText(profile.CumulativeTime)),
        ProfileValueText::of(kCumulativeMoney, numberText(profile.CumulativeMoney)),
        ProfileValueText::of(kCumulativeLastReset, wholeDayText(profile.CumulativeLastReset)),
        ProfileValueText::of(kFreeTimeLeft, numberText(profile.FreeTimeLeft)),
        ProfileValueText::of(kAlarmSounded, profile.AlarmSounded ? QStringLiteral("True")
                                                                 : QStringLiteral("False")),
    };
}

ProfileValueText chargeRate(int rateIndex) {
    return ProfileValueText::of(SettingsSchema::kLastChargeRate, QString::number(rateIndex));
}

} // namespace StoredTotals
