#pragma once

#include <QByteArrayView>

#include <optional>

// One item of log.dat: every item stands on a line of its own. A text item
// is everything between the first and the last double quote of its line (so
// a comment holding quotes or commas reads back whole), a date or time item
// is everything between the "#" signs, and anything else is the line with
// its surrounding blanks removed.
namespace LogItem {

QByteArrayView content(QByteArrayView line);

// The record marker "LINKTALLY", quoted or not; case-sensitive.
bool isMarker(QByteArrayView line);

// A date, a time of day or both ("2000-03-15", "14:05:09",
// "2000-03-15 14:05:09") as a day number; nothing when it is neither.
std::optional<double> dayNumber(QByteArrayView content);

// A number with "." as decimal point ("2422.5", "-3", ".83"); nothing when
// the item is not a finite number.
std::optional<double> number(QByteArrayView content);

// A failed flag on its own: the item is exactly "0" or "1" once its blanks
// are removed. Returns the flag's value.
std::optional<bool> flag(QByteArrayView content);

} // namespace LogItem
