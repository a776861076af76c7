// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayFormats.h"

#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

namespace DisplayFormats {

namespace {

// 10^0 to 10^15: every power below 2^52.
constexpr auto kPowersOfTen = [] {
    std::array<quint64, 16> powers{};
    quint64 power = 1;
    for (quint64& each : powers) {
        each = power;
        power *= 10;
    }
    return powers;
}();

// At least two digits, as "%1" with a field width of 2 and '0' writes them.
char* writeAtLeastTwoDigits(char* to, qint64 n) {
    if (n < 100) {
        writeTwoDigits(to, unsigned(n));
        return to + 2;
    }
    return std::to_chars(to, to + 20, n).ptr;
}

// The digits of n written leftwards, ending at `end`, zeros in front up to
// `width` digits; returns where they start.
char* writeDigitsBefore(char* end, quint64 n, int width) {
    char* to = end;
    for (; n >= 10; n /= 10)
        *--to = char('0' + n % 10);
    *--to = char('0' + n);
    while (end - to < width)
        *--to = '0';
    return to;
}

// How many decimal digits n has (one for zero).
int digitCount(quint64 n) {
    int count = 1;
    for (; n >= 10; n /= 10)
        ++count;
    return count;
}

// Adds one unit in the last digit of a decimal text, carrying left.
void roundUpLastDigit(char* digits, size_t& length) {
    for (size_t i = length; i-- > 0;) {
        if (digits[i] == '.')
            continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    std::memmove(digits + 1, digits, length++);
    digits[0] = '1';
}

// magnitude * 10^decimals rounded to a whole number, an exact half up, when
// that number stays below 2^52 (every amount of money): the product's
// rounding error is recovered exactly by fma, and below 2^52 a half is a
// multiple of the product's last bit, so the error can only decide a
// product that reads as an exact half.
std::optional<quint64> scaledWhole(double magnitude, int decimals) {
    if (decimals >= int(std::size(kPowersOfTen)))
        return std::nullopt;
    const auto power = double(kPowersOfTen[decimals]);
    const double product = magnitude * power;
    if (!(product < 0x1p52))
        return std::nullopt;
    const double error = std::fma(magnitude, power, -product);
    const double whole = std::floor(product);
    const double fraction = product - whole;
    const bool up = fraction > 0.5 || (fraction == 0.5 && error >= 0);
    return quint64(whole) + (up ? 1 : 0);
}

// The digits of scaled / 10^decimals (decimals below 16) at `to`, at least
// integerDigits of them before the point (zeros in front).
char* writeScaled(char* to, quint64 scaled, int decimals, int integerDigits,
                  QByteArrayView decimalPoint) {
    const quint64 unit = kPowersOfTen[decimals];
    const quint64 whole = scaled / unit;
    to += std::max(digitCount(whole), integerDigits);
    writeDigitsBefore(to, whole, integerDigits);
    if (decimals == 0)
        return to;
    if (decimalPoint.size() == 1)
        *to++ = decimalPoint.front();
    else
        to = std::copy_n(decimalPoint.data(), decimalPoint.size(), to);
    writeDigitsBefore(to + decimals, scaled % unit, decimals);
    return to + decimals;
}

// The digits of magnitude (>= 0, finite) with exactly `decimals` decimals
// and '.' as point, rounded as QString::number(magnitude, 'f', decimals)
// rounds: correctly, an exact half away from zero. Returns the length.
size_t fixedDigits(char (&digits)[400], double magnitude, int decimals) {
    if (const std::optional<quint64> scaled = scaledWhole(magnitude, decimals))
        return size_t(writeScaled(digits, *scaled, decimals, 1, ".") - digits);
    // magnitude * 10^decimals ends in exactly .5 only when magnitude *
    // 2^(decimals + 1) is an odd whole number; to_chars rounds such a half to
    // even, so the half is written out and rounded up here.
    const double halves = std::ldexp(magnitude, decimals + 1);
    const bool half =
        halves < 0x1p53 && halves == std::floor(halves) && std::fmod(halves, 2.0) == 1.0;
    const std::to_chars_result written =
        std::to_chars(std::begin(digits), std::end(digits), magnitude, std::chars_format::fixed,
                      decimals + (half ? 1 : 0));
    size_t length = size_t(written.ptr - digits);
    if (!half)
        return length;
    --length; // the 5
    if (decimals == 0)
        --length; // the point
    roundUpLastDigit(digits, length);
    return length;
}

} // namespace

char* writeDuration(char* to, double seconds) {
    seconds = NumberText::finiteOrZero(seconds);
    // Durations far beyond any connection are clamped rather than overflowed.
    const double limited = std::clamp(std::trunc(seconds), -9.0e15, 9.0e15);
    const qint64 s = static_cast<qint64>(limited);
    const qint64 magnitude = s < 0 ? -s : s;
    const qint64 totalMinutes = magnitude / 60;
    const qint64 hours = totalMinutes / 60;
    if (s < 0)
        *to++ = '-';
    to = writeAtLeastTwoDigits(to, hours);
    *to++ = ':';
    to = writeAtLeastTwoDigits(to, totalMinutes - hours * 60);
    *to++ = ':';
    return writeAtLeastTwoDigits(to, magnitude % 60);
}

QString formatDuration(double seconds) {
    char text[kMaxDurationBytes];
    return QString::fromLatin1(text, writeDuration(text, seconds) - text);
}

char* writeFixed(char* to, double value, int integerDigits, int decimals, int optionalDecimals,
                 QByteArrayView decimalPoint) {
    value = NumberText::finiteOrZero(value);
    // Without optional decimals a whole number of the last decimal's units
    // (every amount of money) is written as it is.
    if (optionalDecimals == 0)
        if (const std::optional<quint64> scaled = scaledWhole(std::fabs(value), decimals)) {
            if (value < 0 && *scaled != 0)
                *to++ = '-';
            return writeScaled(to, *scaled, decimals, std::max(integerDigits, 1), decimalPoint);
        }
    char digits[400];
    size_t length = fixedDigits(digits, std::fabs(value), decimals + optionalDecimals);
    const size_t point = std::min(std::string_view(digits, length).find('.'), length);
    // Optional decimals are shown only when not zero.
    while (length > point + 1 + size_t(decimals) && digits[length - 1] == '0')
        --length;
    if (length == point + 1)
        length = point;
    const bool negative = value < 0 && std::any_of(digits, digits + length,
                                                   [](char c) { return c >= '1' && c <= '9'; });
    if (negative)
        *to++ = '-';
    for (size_t pad = point; pad < size_t(integerDigits); ++pad)
        *to++ = '0';
    to = std::copy_n(digits, point, to);
    if (point < length) {
        to = std::copy_n(decimalPoint.data(), decimalPoint.size(), to);
        to = std::copy(digits + point + 1, digits + length, to);
    }
    return to;
}

char* writeAmount(char* to, double amount, int extra) {
    return writeFixed(to, amount, 2, 2, std::clamp(extra, 0, 12), ".");
}

QString formatAmount(double amount, int extra) {
    char text[kMaxFixedBytes + 3];
    return QString::fromLatin1(text, writeAmount(text, amount, extra) - text);
}

QString formatMoney(double amount, int extra, const QString& currencySymbol) {
    return NumberText::fixDecimalSeparator(currencySymbol + formatAmount(amount, extra));
}

QString padLeft(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

} // namespace DisplayFormats
