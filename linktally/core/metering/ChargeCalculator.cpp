// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChargeCalculator.h"

#include "NumberText.h"

#include <algorithm>

using NumberText::finiteOrZero;

// Zero when not timing. The max keeps a counter reading earlier than segmentStart from giving
// negative seconds.
double ChargeCalculator::segmentElapsed() const {
    return m_state.timing ? std::max(0.0, m_now - m_state.segmentStart) : 0.0;
}

double ChargeCalculator::connectionTime() const {
    return m_state.timing ? m_state.connTimeBefore + segmentElapsed() : 0.0;
}

double ChargeCalculator::sessionTime() const {
    return m_state.sessionTimeBase + connectionTime();
}

double ChargeCalculator::cumulativeTimeNow() const {
    return finiteOrZero(m_settings.cumulativeTime) + sessionTime();
}

double ChargeCalculator::rateAmount() const {
    // Out-of-range indexes read the nearest rate: 0 reads rate 1, and 7 reads rate 5.
    const int i = std::clamp(m_state.rateIndex, 1, 5);
    return finiteOrZero(m_settings.rate(i).amount);
}

double ChargeCalculator::connectionPhoneCharge() const {
    const double charge = m_state.connPhoneBefore + rateAmount() * (segmentElapsed() / 60.0);
    const double minimum = finiteOrZero(m_settings.minCharge);
    // The minimum applies only to a charge above zero, so a connection that has cost nothing yet
    // shows 0. With minCharge 0.10 and a charge of 0.03, the result is 0.10.
    return charge > 0 && charge < minimum ? minimum : charge;
}

double ChargeCalculator::freeTimeAtSessionStart() const {
    return std::max(0.0, finiteOrZero(m_settings.freeTimeLeft));
}

double ChargeCalculator::freeTimeLeftNow() const {
    return std::max(0.0, freeTimeAtSessionStart() - sessionTime());
}

double ChargeCalculator::paidSeconds(double sessionSeconds) const {
    if (m_settings.unlimitedTime)
        return 0.0;
    return std::max(0.0, sessionSeconds - freeTimeAtSessionStart());
}

double ChargeCalculator::ispCharge() const {
    // Example: 600 s free at session start and a 900 s session give 300 paid seconds. If 200 of
    // them are already settled in sessionPaidBase, 100 s are due. At a costPerHour of 3.60 that is
    // 0.10.
    const double dueSeconds = std::max(0.0, paidSeconds(sessionTime()) - m_state.sessionPaidBase);
    return dueSeconds / 3600.0 * finiteOrZero(m_settings.costPerHour);
}

double ChargeCalculator::sessionMoney() const {
    return m_state.sessionMoneyBase + ispCharge() + connectionPhoneCharge();
}

double ChargeCalculator::cumulativeMoneyNow() const {
    return finiteOrZero(m_settings.cumulativeMoney) + sessionMoney();
}
