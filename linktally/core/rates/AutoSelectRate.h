// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProfileSettings.h"

#include <QDateTime>

#include <array>

// Which of the five charge rates applies at a moment: the first rate (in the
// order 1 to 5) whose rule holds, rate 1 when none does.
//
// A rule holds on the weekdays fromDay..toDay (1 = Monday .. 7 = Sunday; a
// range with fromDay > toDay wraps past Sunday) and in the hours it names:
// beforeHour < afterHour is a window across midnight (before beforeHour or
// from afterHour on), otherwise from afterHour up to beforeHour, and equal
// bounds mean the whole day. The hour carries its minutes and seconds as a
// fraction, so a bound of 7.5 switches at 07:30.
int autoSelectRate(const std::array<ChargeRate, 5>& rates, int weekday, double hour);

// The same for a wall-clock moment.
int autoSelectRate(const std::array<ChargeRate, 5>& rates, const QDateTime& moment);

// The hour of day of a time, with minutes and seconds as its fraction.
double hourOfDay(const QTime& time);
