#include "ChargeCalculator.h"

#include "NumberText.h"

#include <algorithm>

using NumberText::finiteOrZero;

double ChargeCalculator::SegmentElapsed() const {
    return m_state.Timing ? std::max(0.0, m_now - m_state.SegmentStart) : 0.0;
}

double ChargeCalculator::ConnectionTime() const {
    return m_state.Timing ? m_state.ConnTimeBefore + SegmentElapsed() : 0.0;
}

double ChargeCalculator::SessionTime() const {
    return m_state.SessionTimeBase + ConnectionTime();
}

double ChargeCalculator::CumulativeTimeNow() const {
    return finiteOrZero(m_settings.CumulativeTime) + SessionTime();
}

double ChargeCalculator::rateAmount() const {
    const int i = std::clamp(m_state.RateIndex, 1, 5);
    return finiteOrZero(m_settings.rate(i).Amount);
}

double ChargeCalculator::ConnectionPhoneCharge() const {
    const double charge = m_state.ConnPhoneBefore + rateAmount() * (SegmentElapsed() / 60.0);
    const double minimum = finiteOrZero(m_settings.MinCharge);
    return charge > 0 && charge < minimum ? minimum : charge;
}

double ChargeCalculator::freeTimeAtSessionStart() const {
    return std::max(0.0, finiteOrZero(m_settings.FreeTimeLeft));
}

double ChargeCalculator::FreeTimeLeftNow() const {
    return std::max(0.0, freeTimeAtSessionStart() - SessionTime());
}

double ChargeCalculator::PaidSeconds(double sessionSeconds) const {
    if (m_settings.UnlimitedTime)
        return 0.0;
    return std::max(0.0, sessionSeconds - freeTimeAtSessionStart());
}

double ChargeCalculator::IspCharge() const {
    const double dueSeconds = std::max(0.0, PaidSeconds(SessionTime()) - m_state.SessionPaidBase);
    return dueSeconds / 3600.0 * finiteOrZero(m_settings.CostPerHour);
}

double ChargeCalculator::SessionMoney() const {
    return m_state.SessionMoneyBase + IspCharge() + ConnectionPhoneCharge();
}

double ChargeCalculator::CumulativeMoneyNow() const {
    return finiteOrZero(m_settings.CumulativeMoney) + SessionMoney();
}
