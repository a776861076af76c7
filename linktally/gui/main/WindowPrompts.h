// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlarmNotifier.h"
#include "UserPrompts.h"

#include <QPointer>

#include <memory>

class Clock;
class QWidget;
class TrayIcon;

// The meter's questions and messages as the program's message and input
// boxes (through Dialogs, so tests can answer them) and its alarm windows.
// An alarm, and a hang-up of the disconnect alarm that failed, also show a
// desktop notification, so that a user whose window is hidden notices them:
// through the desktop's notification server (the countdown's with a
// "Disconnect now" that does what the window's button does), else as the
// tray icon's balloon.
class WindowPrompts : public UserPrompts {
public:
    // The countdown of the disconnect alarm runs on clock.
    WindowPrompts(QWidget* parent, const Clock& clock);
    ~WindowPrompts() override;

    void setTray(TrayIcon* tray);

    bool askYesNo(const QString& question, const QString& title) override;
    bool askOkCancel(const QString& question, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void message(const QString& text, const QString& title) override;
    void showAlarm(const QString& message) override;
    bool showAlarmDisconnect(const QString& message, int countdownSeconds,
                             const std::function<QString()>& hangUp) override;

private:
    AlarmNotifier::Ticket notify(const QString& message,
                                 AlarmNotifier::Urgency urgency = AlarmNotifier::Urgency::Normal,
                                 std::function<void()> disconnectNow = {});
    // The desktop's notification server on the session bus, reached at the
    // first alarm.
    AlarmNotifier& notifier();

    QWidget* m_parent;
    const Clock& m_clock;
    QPointer<TrayIcon> m_tray;
    std::unique_ptr<AlarmNotifier> m_notifier;
};
