/*
 * Answers prompts with message and input dialogs from Dialogs, each parented to m_parent. The
 * yes/no and OK/cancel questions return true only for Yes or OK; any other answer gives false.
 * Alarms use a warning box titled Alarm.
 */
#include "WindowPrompts.h"

#include "Dialogs.h"

namespace {
const QString kAlarmTitle = QStringLiteral("Alarm");
}

bool WindowPrompts::askYesNo(const QString& question, const QString& title) {
    return Dialogs::question(m_parent, question, title, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool WindowPrompts::askOkCancel(const QString& question, const QString& title) {
    return Dialogs::question(m_parent, question, title, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

QString WindowPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    // A cancelled input gives an empty string, the same result as an empty answer.
    return Dialogs::inputText(m_parent, prompt, title, defaultText).value_or(QString());
}

void WindowPrompts::message(const QString& text, const QString& title) {
    Dialogs::message(m_parent, text, QMessageBox::Information, title);
}

void WindowPrompts::showAlarm(const QString& message) {
    Dialogs::message(m_parent, message, QMessageBox::Warning, kAlarmTitle);
}

// The countdown argument is ignored. hangUp runs right after the message call, and false is
// returned every time.
bool WindowPrompts::showAlarmDisconnect(const QString& message, int, const std::function<void()>& hangUp) {
    // Until the countdown window exists: the alarm, then the hang-up the
    // profile asked for.
    Dialogs::message(m_parent, message, QMessageBox::Warning, kAlarmTitle);
    hangUp();
    return false;
}
