// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Dates and times as day numbers: whole days since 30 December 1899, the
// time of day as the fraction (1 January 2000 is 36526, noon adds 0.5).
namespace DayNumber {

double fromDate(const QDate& date);
double fromTime(const QTime& time);
double fromDateTime(const QDateTime& dateTime);

// The calendar date of a day number (its whole part); invalid when the
// number is not finite or lies outside the years 100 to 9999.
QDate toDate(double dayNumber);
// The time of day of a day number (its fraction), to the millisecond.
QTime toTime(double dayNumber);
// The same time as milliseconds since midnight, without a QTime.
int msecsOfDay(double dayNumber);

} // namespace DayNumber
