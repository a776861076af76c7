// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs lt_settings and lt_logformat.
#include "LogEntry.h"
#include "ProfileSettings.h"

#include <QString>

#include <cmath>

// The connections that connection-cycler makes, so a test can tell every
// record of them from a garbled one: connection n is on the entry "line n",
// lasts n % 90 + 2 seconds and costs 0.06 a minute.
namespace ConnectionScript {

inline constexpr double kRatePerMinute = 0.06;
inline constexpr double kFirstDay = 45999; // 8 December 2025, where the fake clock starts

inline QString entryName(int n) {
    return QStringLiteral("line %1").arg(n);
}
inline double duration(int n) {
    return n % 90 + 2;
}

// Timing from the dial (detection mode 1), every rate the same.
inline ProfileSettings settings() {
    ProfileSettings s;
    s.connectionDetectMode = DetectionMode::FromDialling;
    s.ispLastResetMonth = 12; // the fake clock's month: no reset to save
    for (ChargeRate& rate : s.chargeRates)
        rate.amount = kRatePerMinute;
    return s;
}

// True when the entry is exactly what connection n logs.
inline bool isRecordOf(const LogEntry& e, int n) {
    const double cost = kRatePerMinute * duration(n) / 60.0;
    return e.connectionName == entryName(n) && e.profile == QStringLiteral("Default") &&
           e.duration == duration(n) && std::abs(e.cost - cost) < 1e-9 && !e.failed &&
           e.comments.isEmpty() && e.dateStarted >= kFirstDay;
}

} // namespace ConnectionScript
