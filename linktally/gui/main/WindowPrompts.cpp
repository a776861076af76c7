// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPrompts.h"

#include "AlarmWindow.h"
#include "DesktopNotifications.h"
#include "Dialogs.h"
#include "DisconnectAlarmWindow.h"
#include "ModalPrompts.h"
#include "ProgramIcon.h"
#include "TrayIcon.h"

WindowPrompts::WindowPrompts(QWidget* parent, const Clock& clock)
    : m_parent(parent)
    , m_clock(clock) {}

WindowPrompts::~WindowPrompts() = default;

// Any answer other than Yes gives false.
bool WindowPrompts::askYesNo(const QString& question, const QString& title) {
    return Dialogs::question(m_parent, question, title, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool WindowPrompts::askOkCancel(const QString& question, const QString& title) {
    return Dialogs::question(m_parent, question, title, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

QString WindowPrompts::inputBox(const QString& prompt, const QString& title,
                                const QString& defaultText) {
    // A cancelled input comes back as an empty string, so a cancel and an empty entry look alike
    // to the caller.
    return Dialogs::inputText(m_parent, prompt, title, defaultText).value_or(QString());
}

void WindowPrompts::message(const QString& text, const QString& title) {
    Dialogs::message(m_parent, text, QMessageBox::Information, title);
}

void WindowPrompts::showAlarm(const QString& message) {
    // The notification and the announcement go out before exec, which blocks until the alarm
    // window closes.
    AlarmWindow window(message, m_parent);
    notify(message);
    Dialogs::announce(window.windowTitle(), message);
    ModalPrompts::exec(window);
}

bool WindowPrompts::showAlarmDisconnect(const QString& message, int countdownSeconds,
                                        const std::function<QString()>& hangUp) {
    DisconnectAlarmWindow window(message, countdownSeconds, m_clock, hangUp, m_parent);
    // A failed hang-up reports its reason as a plain notification. The connection belongs to the
    // window, so it ends with the window.
    QObject::connect(&window, &DisconnectAlarmWindow::hangUpFailed, &window,
                     [this](const QString& why) { notify(why); });
    // The window lives on this stack frame. The QPointer lets the notification's button, which may
    // fire later, see that the window is gone and do nothing.
    const QPointer<DisconnectAlarmWindow> open(&window);
    const AlarmNotifier::Ticket countdown =
        notify(message, AlarmNotifier::Urgency::Critical, [open] {
            if (open)
                open->disconnectNowFromNotification();
        });
    Dialogs::announce(window.windowTitle(), message);
    ModalPrompts::exec(window);
    // The countdown's notification is withdrawn once the window has closed, so its button can't
    // act on a finished alarm.
    notifier().withdraw(countdown);
    return window.dontEverDisconnect();
}

AlarmNotifier::Ticket WindowPrompts::notify(const QString& message, AlarmNotifier::Urgency urgency,
                                            std::function<void()> disconnectNow) {
    // The tray reaches the fallback as a QPointer, which becomes null if the icon is deleted
    // before the balloon is needed.
    const QPointer<TrayIcon> tray = m_tray;
    return notifier().show({ProgramIcon::title(), message, urgency, std::move(disconnectNow)},
                           [tray, message] {
                               if (tray)
                                   tray->notify(message);
                           });
}

AlarmNotifier& WindowPrompts::notifier() {
    // The notifier is created at the first notification and kept for the rest of this object's
    // life.
    if (!m_notifier)
        m_notifier = std::make_unique<DesktopNotifications>();
    return *m_notifier;
}

void WindowPrompts::setTray(TrayIcon* tray) {
    m_tray = tray;
}
