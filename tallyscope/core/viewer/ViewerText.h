// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"

#include <QDate>
#include <QString>

#include <optional>

// Dates and times as the viewer shows them, in the user's forms (QLocale()).
namespace ViewerText {

// The user's short date form, with four-digit years so that a date typed
// back in reads as the same date.
QString dateFormat();
// The user's time form with seconds.
QString timeFormat();

QString dateText(const QDate& date);
QString dateText(double dayNumber);
// The date an entry started; empty when its date could not be read.
QString dateText(const LogEntry& entry);
QString timeText(double dayNumber);

// A date typed or chosen in a date filter: the user's short or long form,
// or yyyy-mm-dd. Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
std::optional<QDate> parseDate(const QString& text);

// Calendar periods from `from` to `to`, counting both ends: interval "d"
// counts days (the same day gives 1), "m" months, "yyyy" years.
qint64 periodSpan(const QString& interval, const QDate& from, const QDate& to);
qint64 periodSpan(const QString& interval, double from, double to);

// Weekday of a day number, Monday = 1 .. Sunday = 7.
int weekday(double dayNumber);

} // namespace ViewerText
