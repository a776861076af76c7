// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Everything the meter asks of a person or tells one. Every call is modal:
// it returns when the person has answered. The meter's ticks may be called
// again while a call is open (from the dialog's own event loop); the meter
// stays consistent when that happens.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // True for Yes.
    virtual bool askYesNo(const QString& question, const QString& title) = 0;
    // True for OK.
    virtual bool askOkCancel(const QString& question, const QString& title) = 0;
    // The text typed; the empty text when the box is cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // A message with an OK button.
    virtual void message(const QString& text, const QString& title) = 0;

    // The plain alarm window ("Alarm", the message, OK).
    virtual void showAlarm(const QString& message) = 0;
    // The alarm window that counts down from countdownSeconds and then hangs
    // up by calling hangUp (as does its "Disconnect Now" button). hangUp
    // returns why the line could not be hung up, for the person to read
    // (empty when it could); the window then says so and offers the hang-up
    // again. Returns true when the person ticked "Don't ever automatically
    // disconnect" and left with "Don't Disconnect": later alarms then no
    // longer offer the hang-up.
    virtual bool showAlarmDisconnect(const QString& message, int countdownSeconds,
                                     const std::function<QString()>& hangUp) = 0;
};
