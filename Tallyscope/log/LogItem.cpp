#include "LogItem.h"

#include "LogFormat.h"

#include <QDate>

#include <charconv>
#include <cmath>

namespace LogItem {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

// The text between the first character (an opening delimiter) and the last
// occurrence of the same delimiter; the rest of the line when there is none.
QByteArrayView enclosed(QByteArrayView s, char delimiter) {
    const qsizetype last = s.lastIndexOf(delimiter);
    if (last <= 0) return s.sliced(1);
    return s.sliced(1, last - 1);
}

bool readDigits(QByteArrayView s, qsizetype& pos, int count, int& value) {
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
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return double(date.toJulianDay() - epoch);
}

std::optional<double> timePart(QByteArrayView s, qsizetype& pos) {
    int hours = 0, minutes = 0, seconds = 0;
    if (!readDigits(s, pos, 2, hours) || !expect(s, pos, ':') || !readDigits(s, pos, 2, minutes) ||
        !expect(s, pos, ':') || !readDigits(s, pos, 2, seconds))
        return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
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

bool isMarker(QByteArrayView line) { return content(line) == QByteArrayView(LogFormat::kMarker); }

std::optional<double> dayNumber(QByteArrayView text) {
    const QByteArrayView s = trimmed(text);
    qsizetype pos = 0;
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
    return *date + *time;
}

std::optional<double> number(QByteArrayView text) {
    QByteArrayView s = trimmed(text);
    if (!s.isEmpty() && s[0] == '+') s = s.sliced(1);
    if (s.isEmpty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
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
