// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisconnectAlarmWindow.h"

#include "AlarmWindowLayout.h"
#include "Clock.h"
#include "Dialogs.h"
#include "WidgetNames.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

DisconnectAlarmWindow::DisconnectAlarmWindow(const QString& message, int countdownSeconds,
                                             const Clock& clock, std::function<QString()> hangUp,
                                             QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
    , m_hangUp(std::move(hangUp))
    , m_countdownSeconds(countdownSeconds)
    , m_countdownStart(clock.secondsCounter())
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmAlarmDisconnect"));
    auto* layout = new QVBoxLayout(this);
    m_text = AlarmWindowLayout::addMessage(this, layout, message);

    m_countdown = new QWidget(this);
    auto* countdown = new QHBoxLayout(m_countdown);
    countdown->setContentsMargins(0, 0, 0, 0);
    countdown->addWidget(WidgetNames::label(
        "Label1", tr("Linktally will disconnect you from the Internet in"), m_countdown));
    // A placeholder until the first tick, 50 ms later, shows the real time left.
    m_secondsLeft = WidgetNames::label("lblSecondsToDiscon", QStringLiteral("00"), m_countdown);
    QFont font = m_secondsLeft->font();
    font.setBold(true);
    m_secondsLeft->setFont(font);
    countdown->addWidget(m_secondsLeft);
    countdown->addWidget(WidgetNames::label("Label2", tr("seconds"), m_countdown));
    countdown->addStretch();
    layout->addWidget(m_countdown);

    m_hangUpFailed = WidgetNames::label("lblHangUpFailed", QString(), this);
    m_hangUpFailed->setWordWrap(true);
    // Selectable so that the reason for the failure can be copied.
    m_hangUpFailed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_hangUpFailed->hide();
    layout->addWidget(m_hangUpFailed);

    m_dontDisconnect = new QCheckBox(tr("Don't ever automatically disconnect"), this);
    m_dontDisconnect->setObjectName(QStringLiteral("chkDontDisconnect"));
    layout->addWidget(m_dontDisconnect);

    auto* buttons = new QDialogButtonBox(this);
    m_disconnectNow = buttons->addButton(tr("Disconnect Now"), QDialogButtonBox::ActionRole);
    m_disconnectNow->setObjectName(QStringLiteral("cmdDisconnectNow"));
    m_stayConnected = buttons->addButton(tr("Don't Disconnect"), QDialogButtonBox::AcceptRole);
    m_stayConnected->setObjectName(QStringLiteral("cmdStayConnected"));
    // Enter must never hang up.
    m_stayConnected->setDefault(true);
    // Without this, giving the button focus would make it the default, and Enter would hang up.
    m_disconnectNow->setAutoDefault(false);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked fires only for the person's own clicks, not for a change made from code.
    connect(m_dontDisconnect, &QCheckBox::clicked, this, &DisconnectAlarmWindow::holdCountdown);
    connect(m_disconnectNow, &QPushButton::clicked, this, &DisconnectAlarmWindow::disconnectNow);
    connect(m_stayConnected, &QPushButton::clicked, this, &DisconnectAlarmWindow::stayConnected);

    Dialogs::beep();
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &DisconnectAlarmWindow::countDown);
    m_timer->start();
}

void DisconnectAlarmWindow::countDown() {
    // While the box is ticked the display freezes but m_countdownStart stays unchanged;
    // m_countdownOver is set once zero was reached or any hang-up failed, so no later tick hangs
    // up.
    if (m_dontDisconnect->isChecked() || m_countdownOver)
        return;
    // For example, 30 s counted from 100.0: at 128.5 the remaining 1.5 shows as 02, and at 129.5
    // the remaining 0.5 rounds to 0 and the line is hung up.
    const double remaining = m_countdownSeconds - (m_clock.secondsCounter() - m_countdownStart);
    // Halves go to the even neighbour: at 0.5 s left the line is hung up.
    const double seconds = std::nearbyint(remaining);
    if (seconds <= 0) {
        m_secondsLeft->setText(QStringLiteral("00"));
        // Set before the hang-up, so whatever it returns, no later tick calls it again.
        m_countdownOver = true;
        if (!hangUpNow())
            return;
        // After a successful hang-up the window stays open, and the former "Don't Disconnect"
        // button now just closes it.
        m_stayConnected->setText(tr("OK"));
        m_disconnectNow->setEnabled(false);
        m_dontDisconnect->setEnabled(false);
        return;
    }
    // Padded to at least two digits: 7 shows as 07, and 125 as 125.
    m_secondsLeft->setText(QStringLiteral("%1").arg(qint64(seconds), 2, 10, QLatin1Char('0')));
}

// False when the line could not be hung up: the window then says why in
// place of the countdown, which does not try again by itself.
bool DisconnectAlarmWindow::hangUpNow() {
    const QString failure = m_hangUp();
    if (failure.isEmpty())
        return true;
    // Needed when "Disconnect Now" fails, so that the countdown does not go on and hang up by
    // itself later.
    m_countdownOver = true;
    m_countdown->hide();
    m_hangUpFailed->setText(failure);
    m_hangUpFailed->show();
    Q_EMIT hangUpFailed(failure);
    return false;
}

// While the box is ticked the countdown stands still on screen, but the
// time keeps running: unticking resumes at the true time left.
void DisconnectAlarmWindow::holdCountdown() {
    m_disconnectNow->setEnabled(!m_dontDisconnect->isChecked());
}

void DisconnectAlarmWindow::disconnectNow() {
    // On failure the window stays open with the reason shown, so the button can be pressed again.
    if (hangUpNow())
        accept();
}

void DisconnectAlarmWindow::disconnectNowFromNotification() {
    // Goes through the button so that its disabled state, while the box is ticked or after a
    // hang-up, makes this do nothing.
    m_disconnectNow->click();
}

void DisconnectAlarmWindow::stayConnected() {
    // Only this way out records the box; leaving through "Disconnect Now" keeps the flag false.
    m_dontEverDisconnect = m_dontDisconnect->isChecked();
    accept();
}

// The close box and Escape leave as "Don't Disconnect" does.
void DisconnectAlarmWindow::reject() {
    // Ends in accept, so the result is Accepted whichever way the window was left.
    stayConnected();
}

void DisconnectAlarmWindow::done(int result) {
    // Stopped first, so that no tick, and so no hang-up, runs once the window is closing.
    m_timer->stop();
    QDialog::done(result);
}
