#pragma once

#include "DetectionMode.h"

#include <QString>

#include <array>

// The stored codes of a profile, with the values they are stored as. A
// stored value outside the listed ones is kept as it is: the meter and the
// options dialog treat it as they always have (see where each is read).

// Which limit the alarm watches (Alarm, Alarm).
enum class AlarmKind : qint16 { Money = 1, Time = 2, None = 3 };
// Which total the alarm watches (Alarm, Total).
enum class AlarmTotal : qint16 { Cumulative = 1, ThisSession = 2 };
// What the caption and the tray show while timing (TaskBar, Display).
enum class TaskBarFigure : qint16 { Time = 1, Money = 2 };
// Of which total (TaskBar, From).
enum class TaskBarTotal : qint16 { ThisSession = 1, Cumulative = 2 };

// One charge rate: its name, its price per minute and its auto-select rule.
struct ChargeRate {
    QString Name;
    double Amount = 0;     // money per minute
    double FromDay = 1;    // first weekday of the rule, 1 = Monday .. 7 = Sunday
    double ToDay = 7;      // last weekday of the rule
    double BeforeHour = 0; // the rule holds before this hour ...
    double AfterHour = 0;  // ... and from this hour on
};

// The settings of the profile in use, as read at start-up. Every field starts
// at its default, so a stored value that can't be read leaves the default.
struct ProfileSettings {
    // CumulativeTotal
    double CumulativeLastReset = 0; // day number
    double CumulativeTime = 0;      // seconds
    double CumulativeMoney = 0;

    // Charges
    double MinCharge = 0;
    double FailCharge = 0;
    bool AskBeforeChanging = true;
    std::array<ChargeRate, 5> ChargeRates = defaultChargeRates();

    // Alarm
    AlarmKind Alarm = AlarmKind::None;
    double AlarmMoney = 0; // money limit
    double AlarmTime = 0;  // time limit, seconds
    bool ISPAlarm = false;
    bool AutoDisconnect = false;
    qint16 AutoDisconnectTime = 25;
    AlarmTotal Total = AlarmTotal::Cumulative;
    bool AlarmSounded = false;

    // Log
    bool LogEnabled = true;
    bool LogComments = false;
    bool LogFails = true;

    // Misc
    qint16 LastChargeRate = 1; // the rate in use when the program last ended, 1 to 5
    bool Auto = true;
    DetectionMode ConnectionDetectMode = DetectionMode::OnceConnected;
    bool HideOnStart = false;
    bool HideOnLogon = false;

    // Country
    QString CurrencySymbol = QStringLiteral("£");

    // TaskBar
    TaskBarFigure TaskBarDisplay = TaskBarFigure::Money;
    TaskBarTotal TaskBarFrom = TaskBarTotal::Cumulative;

    // ISP Charges
    bool UnlimitedTime = true;
    double FreeTimePerMonth = 0; // seconds
    double CostPerHour = 0;
    qint16 ResetDay = 1;
    double FreeTimeLeft = 0; // seconds
    qint16 IspLastResetMonth = 0;

    // Rate i (1 to 5).
    ChargeRate& rate(int i) { return ChargeRates.at(std::size_t(i - 1)); }
    const ChargeRate& rate(int i) const { return ChargeRates.at(std::size_t(i - 1)); }

    static std::array<ChargeRate, 5> defaultChargeRates() {
        return {{{QStringLiteral("Daytime"), 0.01, 1, 5, 18, 8},
                 {QStringLiteral("Evening"), 0.02, 1, 5, 8, 18},
                 {QStringLiteral("Weekend"), 0.03, 6, 7, 0, 0},
                 {QStringLiteral("Rate 4"), 0.04, 1, 7, 0, 0},
                 {QStringLiteral("Rate 5"), 0.05, 1, 7, 0, 0}}};
    }
};
