// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstring>

// How durations and amounts of money are shown on screen, in exports and
// in the alarm messages.
namespace DisplayFormats {

// Whole hours, minutes and seconds of the truncated value, each at least two
// digits ("00:40:01"); hours are not limited ("123:44:05").
QString formatDuration(double seconds);

// The currency symbol, then the amount with at least two integer digits, two
// decimals and up to `extra` further decimals shown only when not zero
// ("£01.50", "£00.035"); always a point as decimal separator.
QString formatMoney(double amount, int extra, const QString& currencySymbol);

// The amount alone in the pattern "#00.00" plus `extra` optional decimals,
// with a point as decimal separator.
QString formatAmount(double amount, int extra);

// The two digits of n (below 100) at `to`, "07" for 7.
inline void writeTwoDigits(char* to, unsigned n) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    std::memcpy(to, kPairs + 2 * n, 2);
}

// The same texts written as bytes from `to` on, for writers of many lines
// (exports, reports): no QString is made. Each returns where it stopped.
inline constexpr int kMaxDurationBytes = 24;
char* writeDuration(char* to, double seconds);
// At most kMaxFixedBytes + 3 bytes.
char* writeAmount(char* to, double amount, int extra);

// The number rounded to `decimals` decimals (a half away from zero), with
// at least `integerDigits` integer digits, up to `optionalDecimals` further
// decimals shown only when not zero, decimalPoint between the integer and
// the decimals and no group separators; a minus sign only when a digit is
// not zero. A value that is not finite reads as 0. It writes at most
// kMaxFixedBytes + integerDigits + decimalPoint.size() bytes.
inline constexpr int kMaxFixedBytes = 340;
char* writeFixed(char* to, double value, int integerDigits, int decimals, int optionalDecimals,
                 QByteArrayView decimalPoint);

// Text with spaces in front until it is at least `width` long.
QString padLeft(const QString& text, int width);

} // namespace DisplayFormats
