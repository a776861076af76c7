// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"

#include <cmath>

namespace DayNumber {

namespace {
const QDate epoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
} // namespace

double fromDate(const QDate& date) {
    return date.isValid() ? double(epoch.daysTo(date)) : 0.0;
}

double fromTime(const QTime& time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / msPerDay : 0.0;
}

double fromDateTime(const QDateTime& dateTime) {
    return fromDate(dateTime.date()) + fromTime(dateTime.time());
}

QDate toDate(double dayNumber) {
    // Up to the last moment of 9999-12-31.
    if (!std::isfinite(dayNumber) || dayNumber < -657434.0 || dayNumber >= 2958466.0)
        return {};
    return epoch.addDays(static_cast<qint64>(std::floor(dayNumber)));
}

int msecsOfDay(double dayNumber) {
    if (!std::isfinite(dayNumber))
        return 0;
    const double fraction = dayNumber - std::floor(dayNumber);
    // Rounded to the nearest, a half up: the product is at most a day's
    // milliseconds, so its part beyond the whole number is exact.
    const double product = fraction * msPerDay;
    int ms = static_cast<int>(product);
    if (product - ms >= 0.5)
        ++ms;
    return ms >= 86400000 ? 86399999 : ms;
}

QTime toTime(double dayNumber) {
    return QTime::fromMSecsSinceStartOfDay(msecsOfDay(dayNumber));
}

} // namespace DayNumber
