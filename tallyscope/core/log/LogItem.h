// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

#include <optional>

// One item of log.dat: every item stands on a line of its own. A text item
// is everything between the first and the last double quote of its line (so
// a comment holding quotes or commas reads back whole), a date or time item
// is everything between the "#" signs, and anything else is the line with
// its surrounding blanks removed.
//
// content() and isMarker() run on every line of a log, so the forms
// linktally writes are told apart inline and only other lines take the
// general way.
namespace LogItem {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool isDelimiter(char c) {
    return c == '"' || c == '#';
}

QByteArrayView generalContent(QByteArrayView line);

inline QByteArrayView content(QByteArrayView line) {
    if (!line.isEmpty()) {
        const char first = line.front(), last = line.back();
        if (line.size() >= 2 && isDelimiter(first) && last == first)
            return line.sliced(1, line.size() - 2);
        if (!isDelimiter(first) && !isBlank(first) && !isBlank(last))
            return line;
    }
    return generalContent(line);
}

bool hasMarkerContent(QByteArrayView line);

// The record marker "LINKTALLY", quoted or not; case-sensitive.
inline bool isMarker(QByteArrayView line) {
    // Items start with a digit, a sign, "#" or '"' followed by their text.
    if (line.size() < 2)
        return false;
    const char first = line[0];
    if (first == '"' && line[1] != 'L')
        return false;
    if (first != 'L' && first != '"' && !isBlank(first))
        return false;
    return hasMarkerContent(line);
}

// A date, a time of day or both ("2000-03-15", "14:05:09",
// "2000-03-15 14:05:09") as a day number; nothing when it is neither.
std::optional<double> dayNumber(QByteArrayView content);

// A number with "." as decimal point ("2422.5", "-3", ".83"); nothing when
// the item is not a finite number.
std::optional<double> number(QByteArrayView content);

std::optional<bool> generalFlag(QByteArrayView content);

// A failed flag on its own: the item is exactly "0" or "1" once its blanks
// are removed. Returns the flag's value.
inline std::optional<bool> flag(QByteArrayView content) {
    if (content.size() != 1)
        return generalFlag(content);
    if (content[0] != '0' && content[0] != '1')
        return std::nullopt;
    return content[0] == '1';
}

} // namespace LogItem
