#pragma once

#include "ProfileSettings.h"

#include <QDateTime>

#include <array>

// Which of the five charge rates applies at a moment: the first rate (in the
// order 1 to 5) whose rule holds, rate 1 when none does.
//
// A rule holds on the weekdays FromDay..ToDay (1 = Monday .. 7 = Sunday; a
// range with FromDay > ToDay wraps past Sunday) and in the hours it names:
// BeforeHour < AfterHour is a window across midnight (before BeforeHour or
// from AfterHour on), otherwise from AfterHour up to BeforeHour, and equal
// bounds mean the whole day. The hour carries its minutes and seconds as a
// fraction, so a bound of 7.5 switches at 07:30.
int AutoSelectRate(const std::array<ChargeRate, 5>& rates, int weekday, double hour);

// The same for a wall-clock moment.
int AutoSelectRate(const std::array<ChargeRate, 5>& rates, const QDateTime& moment);

// The hour of day of a time, with minutes and seconds as its fraction.
double HourOfDay(const QTime& time);
