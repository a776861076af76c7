// SPDX-License-Identifier: GPL-3.0-or-later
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
    QString name;
    double amount = 0;     // money per minute
    double fromDay = 1;    // first weekday of the rule, 1 = Monday .. 7 = Sunday
    double toDay = 7;      // last weekday of the rule
    double beforeHour = 0; // the rule holds before this hour ...
    double afterHour = 0;  // ... and from this hour on
};

// The settings of the profile in use, as read at start-up. Every field starts
// at its default, so a stored value that can't be read leaves the default.
struct ProfileSettings {
    // CumulativeTotal
    double cumulativeLastReset = 0; // day number
    double cumulativeTime = 0;      // seconds
    double cumulativeMoney = 0;

    // Charges
    double minCharge = 0;
    double failCharge = 0;
    bool askBeforeChanging = true;
    std::array<ChargeRate, 5> chargeRates = defaultChargeRates();

    // Alarm
    AlarmKind alarm = AlarmKind::None;
    double alarmMoney = 0; // money limit
    double alarmTime = 0;  // time limit, seconds
    bool ispAlarm = false;
    bool autoDisconnect = false;
    qint16 autoDisconnectTime = 25;
    AlarmTotal total = AlarmTotal::Cumulative;
    bool alarmSounded = false;

    // Log
    bool logEnabled = true;
    bool logComments = false;
    bool logFails = true;

    // Misc
    qint16 lastChargeRate = 1; // the rate in use when the program last ended, 1 to 5
    bool detectAutomatically = true;
    DetectionMode connectionDetectMode = DetectionMode::OnceConnected;
    bool hideOnStart = false;
    bool hideOnLogon = false;

    // Country
    QString currencySymbol = QStringLiteral("£");

    // TaskBar
    TaskBarFigure taskBarDisplay = TaskBarFigure::Money;
    TaskBarTotal taskBarFrom = TaskBarTotal::Cumulative;

    // ISP Charges
    bool unlimitedTime = true;
    double freeTimePerMonth = 0; // seconds
    double costPerHour = 0;
    qint16 resetDay = 1;
    double freeTimeLeft = 0; // seconds
    qint16 ispLastResetMonth = 0;

    // Rate i (1 to 5).
    ChargeRate& rate(int i) { return chargeRates.at(std::size_t(i - 1)); }
    const ChargeRate& rate(int i) const { return chargeRates.at(std::size_t(i - 1)); }

    static std::array<ChargeRate, 5> defaultChargeRates() {
        return {{{QStringLiteral("Daytime"), 0.01, 1, 5, 18, 8},
                 {QStringLiteral("Evening"), 0.02, 1, 5, 8, 18},
                 {QStringLiteral("Weekend"), 0.03, 6, 7, 0, 0},
                 {QStringLiteral("Rate 4"), 0.04, 1, 7, 0, 0},
                 {QStringLiteral("Rate 5"), 0.05, 1, 7, 0, 0}}};
    }
};
