// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The part of linktally's settings that the viewer reads as well: where the
// program key is, the values that list the profiles, and where a profile
// keeps its currency symbol and its ISP's free time. Linktally's SettingsSchema takes these names
// from here, so each is spelled once.
namespace ProgramKey {

// The program key under HKEY_LOCAL_MACHINE; each profile is a key below it.
QString path();

// Values of the program key.
inline constexpr char kNumOfProfiles[] = "NumOfProfiles";
inline constexpr char kProfileName[] = "ProfileName"; // with the profile's number, from 1
// What a missing count and a missing profile name read as.
inline constexpr char kDefaultProfileCount[] = "1";
inline constexpr char kDefaultProfileName[] = "Default";

// "ProfileName<number>"; the first profile is number 1.
QString profileNameValue(int number);

// The section of a profile's key holding its currency symbol, and the
// symbol's value name.
inline constexpr char kCountry[] = "Country";
inline constexpr char kCurrencySymbol[] = "Double";

// The section of a profile's key holding its ISP's free time, and the
// values that tell whether there is a monthly limit and how many seconds
// it allows. A missing UnlimitedTime reads as no limit.
inline constexpr char kIspCharges[] = "ISP Charges";
inline constexpr char kUnlimitedTime[] = "UnlimitedTime";
inline constexpr char kUnlimitedTimeDefault[] = "-1";
inline constexpr char kFreeTimePerMonth[] = "FreeTimePerMonth";

} // namespace ProgramKey
