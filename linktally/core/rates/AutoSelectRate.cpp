#include "AutoSelectRate.h"

namespace {

bool dayMatches(const ChargeRate& rate, int weekday) {
    if (rate.FromDay <= rate.ToDay)
        return rate.FromDay <= weekday && weekday <= rate.ToDay;
    return weekday >= rate.FromDay || weekday <= rate.ToDay;
}

bool hourMatches(const ChargeRate& rate, double hour) {
    if (rate.BeforeHour < rate.AfterHour)
        return hour < rate.BeforeHour || hour >= rate.AfterHour;
    return rate.AfterHour == rate.BeforeHour || (rate.AfterHour <= hour && hour < rate.BeforeHour);
}

} // namespace

int AutoSelectRate(const std::array<ChargeRate, 5>& rates, int weekday, double hour) {
    for (int i = 1; i <= int(rates.size()); ++i) {
        const ChargeRate& rate = rates[std::size_t(i - 1)];
        if (dayMatches(rate, weekday) && hourMatches(rate, hour))
            return i;
    }
    return 1;
}

double HourOfDay(const QTime& time) {
    return time.msecsSinceStartOfDay() / 3600000.0;
}

int AutoSelectRate(const std::array<ChargeRate, 5>& rates, const QDateTime& moment) {
    return AutoSelectRate(rates, moment.date().dayOfWeek(), HourOfDay(moment.time()));
}
