/*
 * Reads single items of the log file straight from raw bytes. content strips the blanks and, for
 * an item that opens with a double quote or "#", keeps only what lies between the delimiters.
 * isMarker, dayNumber, number and flag then read that text as a record marker, a day number, a
 * decimal or a 0/1 flag. Each of them returns nothing, rather than a partial value, when the text
 * does not match its form in full.
 */
#include "LogItem.h"

#include "LogFormat.h"

#include <charconv>
#include <cmath>

namespace LogItem {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// When neither end is a space or tab the view itself comes back, so the common case costs two
// character checks.
inline QByteArrayView trimmed(QByteArrayView s) {
    if (s.isEmpty() || (!isBlank(s[0]) && !isBlank(s[s.size() - 1]))) return s;
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

// The text between the first character (an opening delimiter) and the last
// occurrence of the same delimiter; the rest of the line when there is none.
QByteArrayView enclosed(QByteArrayView s, char delimiter) {
    // A delimiter as the last character closes the item at the line's end: a quoted ab of four
    // characters gives ab, and two quotes alone give an empty view.
    if (s.size() >= 2 && s[s.size() - 1] == delimiter) return s.sliced(1, s.size() - 2);
    const qsizetype last = s.lastIndexOf(delimiter);
    // Index 0 is the opening delimiter itself, so no closing one was found.
    if (last <= 0) return s.sliced(1);
    return s.sliced(1, last - 1);
}

// Digits with an optional sign and point and at most 15 significant digits,
// the form linktally writes: an exact integer divided by an exact power of
// ten, which rounds correctly, as the general reading would.
std::optional<double> shortDecimal(QByteArrayView s) {
    // Every power up to 1e15 is exact in a double, and so is any mantissa of at most 15 digits.
    // The division is then a single correctly rounded step.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = s[0] == '-';
    if (negative) ++i;
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // For example, "2422.5" gives mantissa 24225 with one decimal, and 24225 / 1e1 = 2422.5; ".83"
    // gives 83 / 1e2.
    const double value = double(mantissa) / kPowers[decimals];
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
    // This is floor division, so a negative y still lands in the era below it.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    // Day within a year that starts in March: March gives (153*0+2)/5 = 0 and April gives
    // (153*1+2)/5 = 31, so 15 April is day 45. January and February count as months 10 and 11 of
    // the previous year.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr qint64 kEpochFromCivilZero = 693899; // 1899-12-30 counted from 0000-03-01
    return era * 146097 + dayOfEra - kEpochFromCivilZero;
}

bool readDigits(QByteArrayView s, qsizetype& pos, int count, int& value) {
    // When the text runs short this fails before moving pos, and a non-digit also leaves pos where
    // it was.
    if (pos + count > s.size()) return false;
    value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = s[pos + k];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expect(QByteArrayView s, qsizetype& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<double> datePart(QByteArrayView s, qsizetype& pos) {
    int year = 0, month = 0, day = 0;
    if (!readDigits(s, pos, 4, year) || !expect(s, pos, '-') || !readDigits(s, pos, 2, month) ||
        !expect(s, pos, '-') || !readDigits(s, pos, 2, day))
        return std::nullopt;
    // The calendar is checked after the form, so "2001-02-29" has the right shape but is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    // Dates before the year 100 can't be written back (DayNumber::toDate).
    if (year < 100) return std::nullopt;
    return double(daysSinceEpoch(year, month, day));
}

std::optional<double> timePart(QByteArrayView s, qsizetype& pos) {
    int hours = 0, minutes = 0, seconds = 0;
    if (!readDigits(s, pos, 2, hours) || !expect(s, pos, ':') || !readDigits(s, pos, 2, minutes) ||
        !expect(s, pos, ':') || !readDigits(s, pos, 2, seconds))
        return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // A time of day becomes a fraction of a day; 12:00:00 gives 43200 / 86400 = 0.5.
    return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

} // namespace

QByteArrayView content(QByteArrayView line) {
    const QByteArrayView item = trimmed(line);
    if (item.isEmpty()) return item;
    if (item[0] == '"') return enclosed(item, '"');
    if (item[0] == '#') return enclosed(item, '#');
    return item;
}

bool isMarker(QByteArrayView line) {
    // Most lines are told apart by their first two characters.
    qsizetype first = 0;
    while (first < line.size() && isBlank(line[first])) ++first;
    if (first + 1 >= line.size()) return false;
    if (line[first] != 'L' && (line[first] != '"' || line[first + 1] != 'L')) return false;
    return content(line) == QByteArrayView(LogFormat::kMarker);
}

std::optional<double> dayNumber(QByteArrayView text) {
    const QByteArrayView s = trimmed(text);
    qsizetype pos = 0;
    // Only a time alone is exactly eight characters long ("14:05:09"). A date alone is ten, so
    // every other length is read as a date first.
    if (s.size() == 8) {
        auto time = timePart(s, pos);
        return pos == s.size() ? time : std::nullopt;
    }
    auto date = datePart(s, pos);
    if (!date || pos == s.size()) return date;
    if (!expect(s, pos, ' ')) return std::nullopt;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    auto time = timePart(s, pos);
    if (!time || pos != s.size()) return std::nullopt;
    // For example, "2000-03-15 14:05:09" is the date's day count plus 50709 / 86400, about 0.587.
    return *date + *time;
}

std::optional<double> number(QByteArrayView text) {
    QByteArrayView s = trimmed(text);
    if (!s.isEmpty() && s[0] == '+') s = s.sliced(1);
    if (s.isEmpty()) return std::nullopt;
    if (auto value = shortDecimal(s)) return value;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The whole text must be consumed, and isfinite turns away the "inf" and "nan" that from_chars
    // accepts.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> flag(QByteArrayView text) {
    const QByteArrayView s = trimmed(text);
    if (s == "0") return false;
    if (s == "1") return true;
    return std::nullopt;
}

} // namespace LogItem
