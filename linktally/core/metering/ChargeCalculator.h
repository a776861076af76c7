#pragma once

#include "MeterState.h"
#include "ProfileSettings.h"

// The meter's figures at one moment, computed afresh from the metering state
// and the profile's settings (nothing is cached). All seconds are doubles;
// money is in the user's currency unit, never rounded here. A setting that
// is not a finite number counts as 0.
//
// The ISP charge: every second of the session beyond the free time left at
// the start of the session costs CostPerHour / 3600, and is charged once.
// The seconds already charged (SessionPaidBase) are part of the settled
// money; IspCharge is only what has come due since.
class ChargeCalculator {
public:
    ChargeCalculator(const MeterState& state, const ProfileSettings& settings, double secondsNow)
        : m_state(state)
        , m_settings(settings)
        , m_now(secondsNow) {}

    double SecondsNow() const { return m_now; }
    double SegmentElapsed() const;
    double ConnectionTime() const;
    double SessionTime() const;
    double CumulativeTimeNow() const;
    double ConnectionPhoneCharge() const;
    double FreeTimeLeftNow() const;
    double IspCharge() const;
    double SessionMoney() const;
    double CumulativeMoneyNow() const;

    // Seconds of a session of this length that lie beyond the free time.
    double PaidSeconds(double sessionSeconds) const;

private:
    double rateAmount() const;
    double freeTimeAtSessionStart() const;

    const MeterState& m_state;
    const ProfileSettings& m_settings;
    double m_now;
};
