// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtEndian>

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

// True when each of the eight bytes of word is an ASCII digit.
inline bool eightDigits(quint64 word) {
    constexpr quint64 kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;
    return ((word & kHighNibbles) | (((word + 0x0606060606060606ull) & kHighNibbles) >> 4)) ==
           0x3333333333333333ull;
}

// The time of day the eight characters "hh:mm:ss" at p write, read as one
// word: with its two colons turned into "0"s the eight bytes must all be
// digits, and each pair of digits then adds up in the byte of its first.
inline std::optional<double> timeOfDay(const char* p) {
    constexpr quint64 kColons = 0x00003A00003A0000ull, kColonsToZeros = 0x00000A00000A0000ull;
    const quint64 word = qFromLittleEndian<quint64>(p);
    if ((word & 0x0000FF0000FF0000ull) != kColons || !eightDigits(word ^ kColonsToZeros))
        return std::nullopt;
    quint64 pairs = (word ^ kColonsToZeros) - 0x3030303030303030ull;
    pairs = pairs * 10 + (pairs >> 8);
    const unsigned hours = pairs & 0xFF, minutes = (pairs >> 24) & 0xFF,
                   seconds = pairs >> 48 & 0xFF;
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

std::optional<double> generalDayNumber(QByteArrayView content);

// A date, a time of day or both ("2000-03-15", "14:05:09",
// "2000-03-15 14:05:09") as a day number; nothing when it is neither.
inline std::optional<double> dayNumber(QByteArrayView content) {
    // A time as linktally writes it, read inline: with a blank at either
    // end it would not be one the general way either.
    if (content.size() == 8)
        return timeOfDay(content.data());
    return generalDayNumber(content);
}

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
