// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSelectRate.h"

namespace {

// Example of a wrapped range: fromDay 6 and toDay 2 match weekdays 6, 7, 1 and 2.
bool dayMatches(const ChargeRate& rate, int weekday) {
    if (rate.fromDay <= rate.toDay)
        return rate.fromDay <= weekday && weekday <= rate.toDay;
    return weekday >= rate.fromDay || weekday <= rate.toDay;
}

// The defaults show both cases. Daytime (before 18, after 8) holds for 8 ≤ hour < 18. Evening
// (before 8, after 18) holds for hour < 8 or hour ≥ 18.
bool hourMatches(const ChargeRate& rate, double hour) {
    if (rate.beforeHour < rate.afterHour)
        return hour < rate.beforeHour || hour >= rate.afterHour;
    return rate.afterHour == rate.beforeHour || (rate.afterHour <= hour && hour < rate.beforeHour);
}

} // namespace

// Rates are numbered 1 to 5 for the caller and read from array index i - 1.
int autoSelectRate(const std::array<ChargeRate, 5>& rates, int weekday, double hour) {
    for (int i = 1; i <= int(rates.size()); ++i) {
        const ChargeRate& rate = rates[std::size_t(i - 1)];
        if (dayMatches(rate, weekday) && hourMatches(rate, hour))
            return i;
    }
    return 1;
}

// There are 3,600,000 ms in an hour, so 07:30 gives 7.5.
double hourOfDay(const QTime& time) {
    return time.msecsSinceStartOfDay() / 3600000.0;
}

// dayOfWeek() numbers Monday 1 to Sunday 7, the same numbering as the rules.
int autoSelectRate(const std::array<ChargeRate, 5>& rates, const QDateTime& moment) {
    return autoSelectRate(rates, moment.date().dayOfWeek(), hourOfDay(moment.time()));
}
