// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserPrompts.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers the meter's prompts from lists set by the test and records every
// prompt as "kind|title|text". `whileOpen` runs inside each prompt, as the
// dialog's event loop would, so a test can tick the meter or hang up the
// line while a prompt is open.
class ScriptedPrompts : public UserPrompts {
public:
    bool askYesNo(const QString& question, const QString& title) override {
        return answer(QStringLiteral("yesno"), title, question);
    }
    bool askOkCancel(const QString& question, const QString& title) override {
        return answer(QStringLiteral("okcancel"), title, question);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override {
        record(QStringLiteral("input"), title, prompt);
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
    void message(const QString& text, const QString& title) override {
        record(QStringLiteral("message"), title, text);
    }
    void showAlarm(const QString& message) override {
        record(QStringLiteral("alarm"), QString(), message);
    }
    bool showAlarmDisconnect(const QString& message, int countdownSeconds,
                             const std::function<QString()>& hangUp) override {
        countdown = countdownSeconds;
        hangUpLine = hangUp;
        record(QStringLiteral("disconnect"), QString(), message);
        hangUpLine = nullptr;
        return neverDisconnect;
    }

    // Prompts of one kind, their texts only.
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const QString& p : shown)
            if (p.startsWith(kind + u'|'))
                out.append(p.section(u'|', 2));
        return out;
    }

    QStringList shown;
    QList<bool> answers; // Yes/OK when empty
    QStringList inputs;  // the empty text when empty
    bool neverDisconnect = false;
    int countdown = -1;
    std::function<QString()> hangUpLine; // set while the disconnect alarm is open
    std::function<void(const QString& kind)> whileOpen;

private:
    void record(const QString& kind, const QString& title, const QString& text) {
        shown.append(kind + u'|' + title + u'|' + text);
        if (whileOpen)
            whileOpen(kind);
    }
    bool answer(const QString& kind, const QString& title, const QString& text) {
        record(kind, title, text);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};
