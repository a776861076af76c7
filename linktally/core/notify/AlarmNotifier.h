// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Tells the desktop about an alarm, so that a person whose window is hidden
// notices it. The meter's windows use it; how it reaches the desktop is the
// implementation's business.
class AlarmNotifier {
public:
    enum class Urgency { Normal = 1, Critical = 2 };

    struct Notice {
        QString title;
        QString message;
        Urgency urgency = Urgency::Normal;
        // Offered as "Disconnect now" where the desktop shows actions, and
        // called when the person chooses it; none when empty.
        std::function<void()> disconnectNow;
    };

    using Ticket = quint64;

    virtual ~AlarmNotifier() = default;

    // Hands the notice to the desktop; notDelivered runs (perhaps later)
    // when nobody there takes it, so that the caller can show it another way.
    virtual Ticket show(const Notice& notice, std::function<void()> notDelivered) = 0;
    // The notice is over (its window closed): the desktop takes it down and
    // its action does nothing any more.
    virtual void withdraw(Ticket ticket) = 0;
};
