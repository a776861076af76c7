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
    return {
        {QStringLiteral("CumulativeTotal"), QStringLiteral("Time"),
         numberText(profile.CumulativeTime)},
        {QStringLiteral("CumulativeTotal"), QStringLiteral("Money"),
         numberText(profile.CumulativeMoney)},
        {QStringLiteral("CumulativeTotal"), QStringLiteral("LastReset"),
         wholeDayText(profile.CumulativeLastReset)},
        {QStringLiteral("ISP charges"), QStringLiteral("freetimeleft"),
         numberText(profile.FreeTimeLeft)},
        {QStringLiteral("Alarm"), QStringLiteral("AlarmSounded"),
         profile.AlarmSounded ? QStringLiteral("True") : QStringLiteral("False")},
    };
}

ProfileValueText chargeRate(int rateIndex) {
    return {QStringLiteral("Misc"), QStringLiteral("LastChargeRate"), QString::number(rateIndex)};
}

} // namespace StoredTotals
