#pragma once

#include "UserPrompts.h"

#include <QPointer>

class Clock;
class QWidget;
class TrayIcon;

// The meter's questions and messages as the program's message and input
// boxes (through Dialogs, so tests can answer them) and its alarm windows.
// An alarm, and a hang-up of the disconnect alarm that failed, also show a
// desktop notification from the tray icon, so that a user whose window is
// hidden notices them.
class WindowPrompts : public UserPrompts {
public:
    // The countdown of the disconnect alarm runs on clock.
    WindowPrompts(QWidget* parent, const Clock& clock)
        : m_parent(parent)
        , m_clock(clock) {}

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
    void notify(const QString& message);

    QWidget* m_parent;
    const Clock& m_clock;
    QPointer<TrayIcon> m_tray;
};
