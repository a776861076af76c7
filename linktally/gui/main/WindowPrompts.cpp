#include "WindowPrompts.h"

#include "AlarmWindow.h"
#include "Dialogs.h"
#include "DisconnectAlarmWindow.h"
#include "ModalPrompts.h"
#include "TrayIcon.h"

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
    return Dialogs::inputText(m_parent, prompt, title, defaultText).value_or(QString());
}

void WindowPrompts::message(const QString& text, const QString& title) {
    Dialogs::message(m_parent, text, QMessageBox::Information, title);
}

void WindowPrompts::showAlarm(const QString& message) {
    AlarmWindow window(message, m_parent);
    notify(message);
    Dialogs::announce(window.windowTitle(), message);
    ModalPrompts::exec(window);
}

bool WindowPrompts::showAlarmDisconnect(const QString& message, int countdownSeconds,
                                        const std::function<QString()>& hangUp) {
    DisconnectAlarmWindow window(message, countdownSeconds, m_clock, hangUp, m_parent);
    QObject::connect(&window, &DisconnectAlarmWindow::hangUpFailed, &window,
                     [this](const QString& why) { notify(why); });
    notify(message);
    Dialogs::announce(window.windowTitle(), message);
    ModalPrompts::exec(window);
    return window.dontEverDisconnect();
}

void WindowPrompts::notify(const QString& message) {
    if (m_tray)
        m_tray->notify(message);
}

void WindowPrompts::setTray(TrayIcon* tray) {
    m_tray = tray;
}
