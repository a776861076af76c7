// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeterState.h"
#include "ProfileSettings.h"

// The meter's figures at one moment, computed afresh from the metering state
// and the profile's settings (nothing is cached). All seconds are doubles;
// money is in the user's currency unit, never rounded here. A setting that
// is not a finite number counts as 0.
//
// The ISP charge: every second of the session beyond the free time left at
// the start of the session costs costPerHour / 3600, and is charged once.
// The seconds already charged (sessionPaidBase) are part of the settled
// money; ispCharge is only what has come due since.
class ChargeCalculator {
public:
    ChargeCalculator(const MeterState& state, const ProfileSettings& settings, double secondsNow)
        : m_state(state)
        , m_settings(settings)
        , m_now(secondsNow) {}

    double secondsNow() const { return m_now; }
    double segmentElapsed() const;
    double connectionTime() const;
    double sessionTime() const;
    double cumulativeTimeNow() const;
    double connectionPhoneCharge() const;
    double freeTimeLeftNow() const;
    double ispCharge() const;
    double sessionMoney() const;
    double cumulativeMoneyNow() const;

    // Seconds of a session of this length that lie beyond the free time.
    double paidSeconds(double sessionSeconds) const;

private:
    double rateAmount() const;
    double freeTimeAtSessionStart() const;

    const MeterState& m_state;
    const ProfileSettings& m_settings;
    double m_now;
};
