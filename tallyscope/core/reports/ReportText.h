// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Number forms of the statistics, the export and the listing.
namespace ReportText {

// Line end of exported files.
inline constexpr char kLineEnd[] = "\r\n";

// The number rounded to `decimals` decimals, with at least `integerDigits`
// integer digits and the user's decimal separator, no group separators
// ("#00.0" is formatFixed(v, 2, 1)). A value that is not finite reads as 0.
QString formatFixed(double value, int integerDigits, int decimals);

// A percentage in the form "#00.0" followed by "%" (05.0%, 100.0%).
QString percent(double value);

} // namespace ReportText
