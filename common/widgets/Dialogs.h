// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Every message box, question and input box of both programs goes through
// here. Once the program is ending (see ModalPrompts) nothing is shown: a
// message goes to standard error, a question is answered No (or Cancel), an
// input box is cancelled; an input box open at that moment gives the text
// typed so far. A test can take the dialogs off the screen: each one is then
// recorded and answered from a queue of answers set in advance; when the
// queue is empty, as the test mode was set: the affirmative answer and the
// default text, or dismissed (Cancel when offered, else No; input cancelled).
//
// Testing aid: with LINKTALLY_AUTO_ANSWER=yes (or no) in the environment
// nothing is shown; every text is printed to standard error and every
// question answered yes/OK (or no/Cancel), so a test can run the program
// without anyone at the screen. With LINKTALLY_TELL_PROMPTS set the boxes
// and alarm windows are shown as usual, and the text of each one is printed
// to standard error as it opens, so a test can act while one is open.
class Dialogs {
public:
    using Button = QMessageBox::StandardButton;

    // What a test-mode box answers when no answer is queued.
    enum class Unqueued { Affirm, Dismiss };

    // Each box opens over `parent`, or over the window the person is working
    // in when that is one of parent's (a dialog parent opened).

    // A message with OK only; the caption is the program's title when empty.
    static void message(QWidget* parent, const QString& text,
                        QMessageBox::Icon icon = QMessageBox::Information,
                        const QString& title = QString());
    // Yes/No (or OK/Cancel) question; returns the button chosen.
    static Button question(QWidget* parent, const QString& text, const QString& title = QString(),
                           QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                  QMessageBox::No);
    // An input box; nothing when cancelled.
    static std::optional<QString> inputText(QWidget* parent, const QString& prompt,
                                            const QString& title = QString(),
                                            const QString& defaultText = QString());

    // The system beep (counted instead of sounded in test mode).
    static void beep();

    // The caption of boxes given none (the application's display name until
    // the program sets its own).
    static void setProgramTitle(const QString& title);
    static QString programTitle();

    // Prints title and text to standard error when a testing aid asks for it.
    static void announce(const QString& title, const QString& text);

    // Test hooks.
    static void setTestMode(bool on, Unqueued unqueued = Unqueued::Affirm);
    static bool inTestMode();
    static void queueAnswer(Button answer);
    static void queueInput(const std::optional<QString>& text);
    static QStringList shownTexts();     // every text shown since the last reset
    static QStringList takeShownTexts(); // the same, then forgets them
    static int beeps();                  // beeps since the last reset
    // Runs while each box is "open" in test mode (after recording its text),
    // so a test can act as the timers and the tray would meanwhile.
    static void setWhileShown(std::function<void(const QString& text)> action);
    static void resetTestState();

private:
    static QString caption(const QString& title) {
        return title.isEmpty() ? programTitle() : title;
    }
    static void record(const QString& title, const QString& text);
};
