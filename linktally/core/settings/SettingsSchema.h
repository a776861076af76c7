// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramKey.h"

#include <QString>

#include <array>
#include <type_traits>

// Every stored setting of Linktally: its section, its name as the store
// first creates it (names compare without regard to letter case, and a
// value keeps the spelling it was created with), and how its text is read.
// No other file spells a section or a value name; the names the viewer
// reads as well are spelled once, in ProgramKey.
namespace SettingsSchema {

// How a stored text turns into a value (see StoredForms).
enum class ReadForm {
    Text,            // as it stands
    Number,          // parseStoredNumber
    Date,            // a whole day number
    Integer,         // parseStoredNumber, rounded to 16 bits
    Flag,            // non-zero is on
    FlagText,        // "True"/"False" or a number in the user's form
    FlagTextTrimmed, // FlagText after trimming blanks
    IntegerText,     // the user's number form, rounded to 16 bits
    NumberText,      // the user's number form
};

// How a value is written as text (see storedText).
enum class StoredForm {
    AsText,         // as it stands
    AsNumber,       // the system's number form
    AsMoney,        // the system's number form with a point whatever the locale
    AsWholeDay,     // a day number rounded to a whole day
    AsInteger,      // a whole number
    AsMinusOneZero, // "-1" on, "0" off
    AsTrueFalse,    // "True" on, "False" off
};

// One setting of a profile. A flag's default is a fixed stored text; every
// other default is the field's own in ProfileSettings, in its stored form.
struct Setting {
    const char* section;
    const char* name;
    ReadForm form;
    StoredForm stored;
    const char* flagDefault = nullptr;
};

inline QString sectionName(const Setting& s) {
    return QString::fromLatin1(s.section);
}
inline QString valueName(const Setting& s) {
    return QString::fromLatin1(s.name);
}
// The name of one of the five charge rates' fields: Name1 .. AfterHour5.
inline QString valueName(const Setting& s, int rateIndex) {
    return valueName(s) + QString::number(rateIndex);
}

// A value as the setting stores it.
QString storedText(const Setting& setting, double value);
QString storedText(const Setting& setting, bool on);
QString storedText(const Setting& setting, int value);
QString storedText(const Setting& setting, const QString& text);
// A stored code as its number.
template <typename Code>
requires std::is_enum_v<Code> QString storedText(const Setting& setting, Code code) {
    return storedText(setting, int(code));
}

// Sections of a profile's key.
inline constexpr char kCumulativeTotal[] = "CumulativeTotal";
inline constexpr char kCharges[] = "Charges";
inline constexpr char kAlarm[] = "Alarm";
inline constexpr char kLog[] = "Log";
inline constexpr char kMisc[] = "Misc";
using ProgramKey::kCountry;
inline constexpr char kTaskBar[] = "TaskBar";
using ProgramKey::kIspCharges;

using enum ReadForm;
using enum StoredForm;

inline constexpr Setting kCumulativeLastReset{kCumulativeTotal, "LastReset", Date, AsWholeDay};
inline constexpr Setting kCumulativeTime{kCumulativeTotal, "Time", Number, AsNumber};
inline constexpr Setting kCumulativeMoney{kCumulativeTotal, "Money", Number, AsNumber};

inline constexpr Setting kMinCharge{kCharges, "MinCharge", Number, AsMoney};
inline constexpr Setting kFailCharge{kCharges, "FailCharge", Number, AsMoney};
inline constexpr Setting kAskBeforeChanging{kCharges, "AskBeforeChanging", Flag, AsMinusOneZero,
                                            "1"};
// Each stored once per rate, with the rate's number (1 to 5) after the name.
inline constexpr Setting kRateName{kCharges, "Name", Text, AsText};
inline constexpr Setting kRateAmount{kCharges, "Amount", Number, AsMoney};
inline constexpr Setting kRateFromDay{kCharges, "FromDay", Number, AsNumber};
inline constexpr Setting kRateToDay{kCharges, "ToDay", Number, AsNumber};
inline constexpr Setting kRateBeforeHour{kCharges, "BeforeHour", Number, AsNumber};
inline constexpr Setting kRateAfterHour{kCharges, "AfterHour", Number, AsNumber};
inline constexpr int kRateCount = 5;

inline constexpr Setting kAlarmKind{kAlarm, "Alarm", Integer, AsInteger};
inline constexpr Setting kAlarmMoney{kAlarm, "Money", Number, AsMoney};
inline constexpr Setting kAlarmTime{kAlarm, "time", Number, AsNumber};
inline constexpr Setting kIspAlarm{kAlarm, "ISPAlarm", FlagText, AsTrueFalse, "0"};
inline constexpr Setting kAutoDisconnect{kAlarm, "AutoDisconnect", FlagText, AsMinusOneZero, "0"};
inline constexpr Setting kAutoDisconnectTime{kAlarm, "AutoDisconnectTime", IntegerText, AsInteger};
inline constexpr Setting kAlarmTotal{kAlarm, "Total", Integer, AsInteger};
inline constexpr Setting kAlarmSounded{kAlarm, "AlarmSounded", FlagTextTrimmed, AsTrueFalse,
                                       "False"};

inline constexpr Setting kLogEnabled{kLog, "Enabled", Flag, AsMinusOneZero, "-1"};
inline constexpr Setting kLogComments{kLog, "Comments", Flag, AsMinusOneZero, "0"};
inline constexpr Setting kLogFails{kLog, "LogFails", Flag, AsMinusOneZero, "-1"};

inline constexpr Setting kLastChargeRate{kMisc, "LastChargeRate", Integer, AsInteger};
inline constexpr Setting kDetectAutomatically{kMisc, "Auto", Flag, AsMinusOneZero, "-1"};
inline constexpr Setting kConnectionDetectMode{kMisc, "ConnectionDetectMode", Integer, AsInteger};
inline constexpr Setting kHideOnStart{kMisc, "HideOnStart", Flag, AsMinusOneZero, "0"};
inline constexpr Setting kHideOnLogon{kMisc, "HideOnLogon", Flag, AsMinusOneZero, "0"};

inline constexpr Setting kCurrencySymbol{kCountry, ProgramKey::kCurrencySymbol, Text, AsText};

inline constexpr Setting kTaskBarDisplay{kTaskBar, "Display", Integer, AsInteger};
inline constexpr Setting kTaskBarFrom{kTaskBar, "From", Integer, AsInteger};

inline constexpr Setting kUnlimitedTime{kIspCharges, ProgramKey::kUnlimitedTime, FlagText,
                                        AsTrueFalse, ProgramKey::kUnlimitedTimeDefault};
inline constexpr Setting kFreeTimePerMonth{kIspCharges, ProgramKey::kFreeTimePerMonth, NumberText,
                                           AsNumber};
inline constexpr Setting kCostPerHour{kIspCharges, "CostPerHour", Number, AsNumber};
inline constexpr Setting kResetDay{kIspCharges, "ResetDay", Integer, AsInteger};
inline constexpr Setting kFreeTimeLeft{kIspCharges, "FreeTimeLeft", Number, AsNumber};
inline constexpr Setting kIspLastResetMonth{kIspCharges, "LastReset", Integer, AsInteger};

// The fields of one charge rate, in the order a profile's layout holds them.
inline constexpr std::array kRateFields{kRateName,  kRateAmount,     kRateFromDay,
                                        kRateToDay, kRateBeforeHour, kRateAfterHour};

// A profile's whole layout, in the order the first run writes it; the rate
// fields stand once for all five rates, after kAskBeforeChanging.
inline constexpr std::array kProfileLayout{
    kCumulativeLastReset,
    kCumulativeTime,
    kCumulativeMoney,
    kMinCharge,
    kFailCharge,
    kAskBeforeChanging,
    kRateName,
    kRateAmount,
    kRateFromDay,
    kRateToDay,
    kRateBeforeHour,
    kRateAfterHour,
    kAlarmKind,
    kAlarmMoney,
    kAlarmTime,
    kIspAlarm,
    kAutoDisconnect,
    kAutoDisconnectTime,
    kAlarmTotal,
    kAlarmSounded,
    kLogEnabled,
    kLogComments,
    kLogFails,
    kLastChargeRate,
    kDetectAutomatically,
    kConnectionDetectMode,
    kHideOnStart,
    kHideOnLogon,
    kCurrencySymbol,
    kTaskBarDisplay,
    kTaskBarFrom,
    kUnlimitedTime,
    kFreeTimePerMonth,
    kCostPerHour,
    kResetDay,
    kFreeTimeLeft,
    kIspLastResetMonth,
};

// Values of the program key.
using ProgramKey::kDefaultProfileCount;
using ProgramKey::kDefaultProfileName;
using ProgramKey::kNumOfProfiles;
using ProgramKey::kProfileName;
using ProgramKey::profileNameValue;
// In a profile's own key: the profile a new one copies its settings from
// until its first load.
inline constexpr char kBase[] = "Base";

inline QString programValue(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace SettingsSchema
