#pragma once

#include <QString>

#include <array>

// Every stored setting of Linktally: its section, its name as the store
// first creates it (names compare without regard to letter case, and a
// value keeps the spelling it was created with), and how its text is read.
// No other file spells a section or a value name.
namespace SettingsSchema {

// How a stored text turns into a value (see StoredForms).
enum class ReadForm {
    Text,            // as it stands
    Number,          // ParseStoredNumber
    Date,            // a whole day number
    Integer,         // ParseStoredNumber, rounded to 16 bits
    Flag,            // non-zero is on
    FlagText,        // "True"/"False" or a number in the user's form
    FlagTextTrimmed, // FlagText after trimming blanks
    IntegerText,     // the user's number form, rounded to 16 bits
    NumberText,      // the user's number form
};

// One setting of a profile. A flag's default is a fixed stored text; every
// other default is the field's own in ProfileSettings, in its stored form.
struct Setting {
    const char* section;
    const char* name;
    ReadForm form;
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

// Sections of a profile's key.
inline constexpr char kCumulativeTotal[] = "CumulativeTotal";
inline constexpr char kCharges[] = "Charges";
inline constexpr char kAlarm[] = "Alarm";
inline constexpr char kLog[] = "Log";
inline constexpr char kMisc[] = "Misc";
inline constexpr char kCountry[] = "Country";
inline constexpr char kTaskBar[] = "TaskBar";
inline constexpr char kIspCharges[] = "ISP Charges";

using enum ReadForm;

inline constexpr Setting kCumulativeLastReset{kCumulativeTotal, "LastReset", Date};
inline constexpr Setting kCumulativeTime{kCumulativeTotal, "Time", Number};
inline constexpr Setting kCumulativeMoney{kCumulativeTotal, "Money", Number};

inline constexpr Setting kMinCharge{kCharges, "MinCharge", Number};
inline constexpr Setting kFailCharge{kCharges, "FailCharge", Number};
inline constexpr Setting kAskBeforeChanging{kCharges, "AskBeforeChanging", Flag, "1"};
// Each stored once per rate, with the rate's number (1 to 5) after the name.
inline constexpr Setting kRateName{kCharges, "Name", Text};
inline constexpr Setting kRateAmount{kCharges, "Amount", Number};
inline constexpr Setting kRateFromDay{kCharges, "FromDay", Number};
inline constexpr Setting kRateToDay{kCharges, "ToDay", Number};
inline constexpr Setting kRateBeforeHour{kCharges, "BeforeHour", Number};
inline constexpr Setting kRateAfterHour{kCharges, "AfterHour", Number};
inline constexpr int kRateCount = 5;

inline constexpr Setting kAlarmKind{kAlarm, "Alarm", Integer};
inline constexpr Setting kAlarmMoney{kAlarm, "Money", Number};
inline constexpr Setting kAlarmTime{kAlarm, "time", Number};
inline constexpr Setting kIspAlarm{kAlarm, "ISPAlarm", FlagText, "0"};
inline constexpr Setting kAutoDisconnect{kAlarm, "AutoDisconnect", FlagText, "0"};
inline constexpr Setting kAutoDisconnectTime{kAlarm, "AutoDisconnectTime", IntegerText};
inline constexpr Setting kAlarmTotal{kAlarm, "Total", Integer};
inline constexpr Setting kAlarmSounded{kAlarm, "AlarmSounded", FlagTextTrimmed, "False"};

inline constexpr Setting kLogEnabled{kLog, "Enabled", Flag, "-1"};
inline constexpr Setting kLogComments{kLog, "Comments", Flag, "0"};
inline constexpr Setting kLogFails{kLog, "LogFails", Flag, "-1"};

inline constexpr Setting kLastChargeRate{kMisc, "LastChargeRate", Integer};
inline constexpr Setting kAutoSelectRate{kMisc, "Auto", Flag, "-1"};
inline constexpr Setting kConnectionDetectMode{kMisc, "ConnectionDetectMode", Integer};
inline constexpr Setting kHideOnStart{kMisc, "HideOnStart", Flag, "0"};
inline constexpr Setting kHideOnLogon{kMisc, "HideOnLogon", Flag, "0"};

inline constexpr Setting kCurrencySymbol{kCountry, "Double", Text};

inline constexpr Setting kTaskBarDisplay{kTaskBar, "Display", Integer};
inline constexpr Setting kTaskBarFrom{kTaskBar, "From", Integer};

inline constexpr Setting kUnlimitedTime{kIspCharges, "UnlimitedTime", FlagText, "-1"};
inline constexpr Setting kFreeTimePerMonth{kIspCharges, "FreeTimePerMonth", NumberText};
inline constexpr Setting kCostPerHour{kIspCharges, "CostPerHour", Number};
inline constexpr Setting kResetDay{kIspCharges, "ResetDay", Integer};
inline constexpr Setting kFreeTimeLeft{kIspCharges, "FreeTimeLeft", Number};
inline constexpr Setting kIspLastResetMonth{kIspCharges, "LastReset", Integer};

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
    kAutoSelectRate,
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
inline constexpr char kNumOfProfiles[] = "NumOfProfiles";
inline constexpr char kProfileName[] = "ProfileName"; // with the profile's number, from 1
// In a profile's own key: the profile a new one copies its settings from
// until its first load.
inline constexpr char kBase[] = "Base";

inline QString programValue(const char* name) {
    return QString::fromLatin1(name);
}
inline QString profileNameValue(int number) {
    return programValue(kProfileName) + QString::number(number);
}

} // namespace SettingsSchema
