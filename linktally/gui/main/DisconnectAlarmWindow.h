// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class Clock;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The alarm window that counts down and then hangs the line up. It beeps
// as it opens; the countdown runs on the clock's seconds counter, so it
// neither jumps nor stops at midnight or when the wall clock is set. Once
// the line has been hung up the window stays open with an "OK" button.
// A hang-up that could not be done leaves the window as it was before the
// hang-up, with the countdown replaced by what went wrong and what to do
// (lblHangUpFailed), so the person can try "Disconnect Now" again.
class DisconnectAlarmWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;

    // hangUp hangs up every connection of the line and returns why it could
    // not (empty when it could).
    DisconnectAlarmWindow(const QString& message, int countdownSeconds, const Clock& clock,
                          std::function<QString()> hangUp, QWidget* parent = nullptr);

    // The person ticked "Don't ever automatically disconnect" and left with
    // "Don't Disconnect" (or the close box).
    bool dontEverDisconnect() const { return m_dontEverDisconnect; }

    // The desktop notification's "Disconnect now": what the button does,
    // under the same rules (nothing while the button is disabled).
    void disconnectNowFromNotification();

    void done(int result) override;

Q_SIGNALS:
    // A hang-up failed; `why` is the text the window shows.
    void hangUpFailed(const QString& why);

private:
    void countDown();
    bool hangUpNow();
    void holdCountdown();
    void disconnectNow();
    void stayConnected();
    void reject() override;

    const Clock& m_clock;
    std::function<QString()> m_hangUp;
    const double m_countdownSeconds;
    const double m_countdownStart;
    QLabel* m_text;
    QWidget* m_countdown;
    QLabel* m_secondsLeft;
    QLabel* m_hangUpFailed;
    QCheckBox* m_dontDisconnect;
    QPushButton* m_disconnectNow;
    QPushButton* m_stayConnected;
    QTimer* m_timer;
    bool m_countdownOver = false;
    bool m_dontEverDisconnect = false;
};
