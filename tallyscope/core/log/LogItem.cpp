// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogItem.h"

#include "LogFormat.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

namespace LogItem {

namespace {

inline QByteArrayView trimmed(QByteArrayView s) {
    if (s.isEmpty() || (!isBlank(s[0]) && !isBlank(s[s.size() - 1])))
        return s;
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// The text between the first character (an opening delimiter) and the last
// occurrence of the same delimiter; the rest of the line when there is none.
QByteArrayView enclosed(QByteArrayView s, char delimiter) {
    if (s.size() >= 2 && s[s.size() - 1] == delimiter)
        return s.sliced(1, s.size() - 2);
    const qsizetype last = s.lastIndexOf(delimiter);
    if (last <= 0)
        return s.sliced(1);
    return s.sliced(1, last - 1);
}

// The value of a digit character; above 9 for any other character.
unsigned digitValue(char c) {
    return unsigned(static_cast<unsigned char>(c)) - '0';
}

// Reads the digits at p onwards into mantissa; returns how many there were.
qsizetype appendDigits(const char*& p, const char* end, quint64& mantissa) {
    const char* begin = p;
    for (unsigned digit; p < end && (digit = digitValue(*p)) <= 9; ++p)
        mantissa = mantissa * 10 + digit;
    return p - begin;
}

// Digits with an optional sign and point and at most 15 significant digits,
// the form linktally writes: an exact integer divided by an exact power of
// ten, which rounds correctly, as the general reading would.
std::optional<double> shortDecimal(QByteArrayView s) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    quint64 mantissa = 0;
    const qsizetype whole = appendDigits(p, end, mantissa);
    qsizetype decimals = 0;
    if (p < end && *p == '.')
        decimals = appendDigits(++p, end, mantissa);
    if (p != end || whole + decimals == 0 || whole + decimals > 15)
        return std::nullopt;
    const double value = double(mantissa) / kPowers[decimals];
    return negative ? -value : value;
}

// The bytes of s (4 to 8 of them) as one word, the first byte lowest,
// without reading beyond s: two four-byte reads that overlap agree where
// they do.
quint64 wordOf(QByteArrayView s) {
    const qsizetype n = s.size();
    const quint64 low = qFromLittleEndian<quint32>(s.data());
    const quint64 high = qFromLittleEndian<quint32>(s.data() + n - 4);
    return low | high << (8 * (n - 4));
}

// The number eight digit bytes write, the first byte the most significant.
quint64 eightDigitsValue(quint64 word) {
    constexpr quint64 kMask = 0x000000FF000000FFull;
    constexpr quint64 kMul1 = 100 + (1000000ull << 32);
    constexpr quint64 kMul2 = 1 + (10000ull << 32);
    word -= 0x3030303030303030ull;
    word = word * 10 + (word >> 8); // each pair of digits in the byte of the first
    return (((word & kMask) * kMul1) + (((word >> 16) & kMask) * kMul2)) >> 32;
}

// The common short form, "-ddd.dd" with 4 to 8 characters after the sign and
// at most one point, read a word at a time; the value is the one
// shortDecimal works out. Nothing for any other form.
std::optional<double> wordDecimal(QByteArrayView s) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const bool negative = !s.isEmpty() && s[0] == '-';
    if (negative)
        s = s.sliced(1);
    const qsizetype n = s.size();
    if (n < 4 || n > 8)
        return std::nullopt;
    // The characters in the highest bytes, as if "0"s came first.
    quint64 word = wordOf(s) << (8 * (8 - n));
    if (n < 8)
        word |= 0x3030303030303030ull >> (8 * n);
    int decimals = 0;
    const quint64 dots = word ^ (0x0101010101010101ull * '.');
    const quint64 dotFlags = (dots - 0x0101010101010101ull) & ~dots & 0x8080808080808080ull;
    if (dotFlags) {
        // The point taken out: the bytes below it move up by one, a "0" below them.
        const int at = qCountTrailingZeroBits(dotFlags) / 8;
        decimals = 7 - at;
        const quint64 below = word & ((quint64(1) << (8 * at)) - 1);
        const quint64 above = at == 7 ? 0 : word & (~quint64(0) << (8 * (at + 1)));
        word = above | below << 8 | '0';
    }
    if (!eightDigits(word))
        return std::nullopt;
    const double value = double(eightDigitsValue(word)) / kPowers[decimals];
    return negative ? -value : value;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Days from 30 December 1899 to a valid date of the Gregorian calendar.
qint64 daysSinceEpoch(int year, int month, int day) {
    // Counted in years that begin on 1 March, so the leap day ends a year.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr qint64 kEpochFromCivilZero = 693899; // 1899-12-30 counted from 0000-03-01
    return era * 146097 + dayOfEra - kEpochFromCivilZero;
}

// The number written by `count` digits at p, or -1 when one is not a digit.
int digitsAt(const char* p, int count) {
    unsigned value = 0, notDigits = 0;
    for (int k = 0; k < count; ++k) {
        const unsigned digit = digitValue(p[k]);
        notDigits |= digit > 9;
        value = value * 10 + digit;
    }
    return notDigits ? -1 : int(value);
}

constexpr qsizetype kDateLength = 10; // yyyy-mm-dd
constexpr qsizetype kTimeLength = 8;  // hh:mm:ss

// The date the first kDateLength characters at p write.
std::optional<double> dateAt(const char* p) {
    const int year = digitsAt(p, 4), month = digitsAt(p + 5, 2), day = digitsAt(p + 8, 2);
    if (p[4] != '-' || p[7] != '-' || year < 0 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    // Dates before the year 100 can't be written back (DayNumber::toDate).
    if (year < 100)
        return std::nullopt;
    return double(daysSinceEpoch(year, month, day));
}

} // namespace

QByteArrayView generalContent(QByteArrayView line) {
    const QByteArrayView item = trimmed(line);
    if (item.isEmpty())
        return item;
    if (item[0] == '"')
        return enclosed(item, '"');
    if (item[0] == '#')
        return enclosed(item, '#');
    return item;
}

bool hasMarkerContent(QByteArrayView line) {
    const QByteArrayView item = content(line);
    constexpr size_t kLength = sizeof(LogFormat::kMarker) - 1;
    return size_t(item.size()) == kLength &&
           std::memcmp(item.data(), LogFormat::kMarker, kLength) == 0;
}

std::optional<double> generalDayNumber(QByteArrayView text) {
    QByteArrayView s = trimmed(text);
    if (s.size() == kTimeLength)
        return timeOfDay(s.data());
    if (s.size() < kDateLength)
        return std::nullopt;
    const std::optional<double> date = dateAt(s.data());
    if (!date || s.size() == kDateLength)
        return date;
    // A date and a time, one or more blanks apart.
    s = s.sliced(kDateLength);
    if (s[0] != ' ')
        return std::nullopt;
    while (!s.isEmpty() && s[0] == ' ')
        s = s.sliced(1);
    if (s.size() != kTimeLength)
        return std::nullopt;
    const std::optional<double> time = timeOfDay(s.data());
    if (!time)
        return std::nullopt;
    return *date + *time;
}

namespace {

// Any other number: kept out of number(), whose common case then needs no
// stack frame.
Q_NEVER_INLINE std::optional<double> generalNumber(QByteArrayView text) {
    QByteArrayView s = trimmed(text);
    if (!s.isEmpty() && s[0] == '+')
        s = s.sliced(1);
    if (s.isEmpty())
        return std::nullopt;
    if (auto value = shortDecimal(s))
        return value;
    double value = 0;
    const auto [end, error] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> number(QByteArrayView text) {
    if (auto value = wordDecimal(text))
        return value;
    return generalNumber(text);
}

std::optional<bool> generalFlag(QByteArrayView text) {
    const QByteArrayView s = trimmed(text);
    if (s.size() != 1 || (s[0] != '0' && s[0] != '1'))
        return std::nullopt;
    return s[0] == '1';
}

} // namespace LogItem
