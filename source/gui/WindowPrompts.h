#pragma once

#include "UserPrompts.h"

class QWidget;

// The meter's questions and messages as the program's message and input
// boxes (through Dialogs, so tests can answer them).
class WindowPrompts : public UserPrompts {
public:
    explicit WindowPrompts(QWidget* parent) : m_parent(parent) {}

    bool askYesNo(const QString& question, const QString& title) override;
    bool askOkCancel(const QString& question, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    void message(const QString& text, const QString& title) override;
    void showAlarm(const QString& message) override;
    bool showAlarmDisconnect(const QString& message, int countdownSeconds,
                             const std::function<void()>& hangUp) override;

private:
    QWidget* m_parent;
};
