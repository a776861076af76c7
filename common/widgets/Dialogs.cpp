// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "ModalPrompts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// One state shared by every static Dialogs function; queued answers and inputs are taken first in,
// first out.
struct TestState {
    bool on = false;
    bool affirmativeByDefault = true;
    bool printToStderr = false;
    QString programTitle;
    QList<Dialogs::Button> answers;
    QList<std::optional<QString>> inputs;
    QStringList shown;
    int beeps = 0;
    std::function<void(const QString&)> whileShown;
};

TestState& testState() {
    // Read once, on first use: any non-empty LINKTALLY_AUTO_ANSWER turns test mode on, and only
    // "no" (trimmed, any case) makes unanswered boxes dismiss, so "YES" or "1" affirm.
    static TestState state = [] {
        TestState s;
        const QString autoAnswer =
            qEnvironmentVariable("LINKTALLY_AUTO_ANSWER").trimmed().toLower();
        if (!autoAnswer.isEmpty()) {
            s.on = true;
            s.printToStderr = true;
            s.affirmativeByDefault = autoAnswer != u"no";
        }
        // This one prints the texts but leaves test mode off.
        if (!qEnvironmentVariableIsEmpty("LINKTALLY_TELL_PROMPTS"))
            s.printToStderr = true;
        return s;
    }();
    return state;
}

// A box opens over the window the person is working in when that is a
// window of the one that asks (the options dialog of the main window), not
// beside the main window behind it.
QWidget* boxParent(QWidget* asking) {
    QWidget* active = QApplication::activeWindow();
    // With nothing active, or the active window being parent's own, the box goes over parent.
    if (!asking || !active || active == asking->window())
        return asking;
    // Walks up from the active window; when any owner lies in parent's window, the box opens over
    // the active one, otherwise over parent.
    for (const QWidget* owner = active->parentWidget(); owner; owner = owner->parentWidget())
        if (owner->window() == asking->window())
            return active;
    return asking;
}

// Widens an input box so that the text it starts with shows whole (a
// comment typed earlier), up to most of the screen's width.
void fitTextValue(QInputDialog& box) {
    auto* edit = box.findChild<QLineEdit*>();
    // An empty starting text or no line edit leaves the box at its usual width.
    if (!edit || box.textValue().isEmpty())
        return;
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    // The frame width makes sizeFromContents add the line edit's frame around the text.
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    // The line edit keeps 2 px on either side of its text and one for the cursor.
    const QSize text(edit->fontMetrics().horizontalAdvance(box.textValue()) + 5,
                     edit->fontMetrics().height());
    const int wanted =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width();
    const QScreen* screen = box.screen();
    // At most three quarters of the available width, 1440 px on a 1920 px screen; with no screen
    // the wanted width stands.
    const int most = screen ? screen->availableGeometry().width() * 3 / 4 : wanted;
    edit->setMinimumWidth(std::min(wanted, most));
}

Dialogs::Button affirmative(QMessageBox::StandardButtons buttons) {
    // Yes is chosen over OK when the buttons offer it.
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

// What closing the box without choosing means.
Dialogs::Button negative(QMessageBox::StandardButtons buttons) {
    // Cancel is chosen over No: for Yes, No and Cancel this gives Cancel.
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
}

} // namespace

void Dialogs::announce(const QString& title, const QString& text) {
    if (!testState().printToStderr)
        return;
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    // Flushed at once so that a test reading standard error sees the text while the box is still
    // open.
    std::fflush(stderr);
}

void Dialogs::record(const QString& title, const QString& text) {
    TestState& s = testState();
    // The list grows until resetTestState or takeShownTexts empties it.
    s.shown << text;
    announce(title, text);
    if (s.whileShown)
        s.whileShown(text);
}

void Dialogs::message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                      const QString& title) {
    // Nobody may be at the screen any more; the message is kept in the output.
    if (ModalPrompts::ending()) {
        qWarning("%s: %s", qUtf8Printable(caption(title)), qUtf8Printable(text));
        return;
    }
    if (inTestMode()) {
        record(caption(title), text);
        return;
    }
    // The text is announced after the box is built and just before it opens.
    QMessageBox box(icon, caption(title), text, QMessageBox::Ok, boxParent(parent));
    announce(caption(title), text);
    ModalPrompts::exec(box);
}

Dialogs::Button Dialogs::question(QWidget* parent, const QString& text, const QString& title,
                                  QMessageBox::StandardButtons buttons) {
    if (ModalPrompts::ending())
        return negative(buttons);
    if (inTestMode()) {
        record(caption(title), text);
        TestState& s = testState();
        if (!s.answers.isEmpty())
            return s.answers.takeFirst();
        return s.affirmativeByDefault ? affirmative(buttons) : negative(buttons);
    }
    QMessageBox box(QMessageBox::Question, caption(title), text, buttons, boxParent(parent));
    announce(caption(title), text);
    // exec returns the chosen StandardButton's value, which Button(answer) turns back into a
    // button.
    const int answer = ModalPrompts::exec(box);
    // Closed because the program is ending.
    if (ModalPrompts::ending())
        return negative(buttons);
    return Button(answer);
}

std::optional<QString> Dialogs::inputText(QWidget* parent, const QString& prompt,
                                          const QString& title, const QString& defaultText) {
    if (ModalPrompts::ending())
        return std::nullopt;
    if (inTestMode()) {
        record(caption(title), prompt);
        TestState& s = testState();
        if (!s.inputs.isEmpty())
            return s.inputs.takeFirst();
        // With the queue empty: the default text when affirming, else cancelled.
        return s.affirmativeByDefault ? std::optional<QString>(defaultText) : std::nullopt;
    }
    QInputDialog box(boxParent(parent));
    box.setWindowTitle(caption(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    fitTextValue(box);
    announce(caption(title), prompt);
    const int result = ModalPrompts::exec(box);
    // Closed because the program is ending: what was typed so far counts.
    if (result == QDialog::Accepted || ModalPrompts::ending())
        return box.textValue();
    return std::nullopt;
}

void Dialogs::setProgramTitle(const QString& title) {
    testState().programTitle = title;
}
QString Dialogs::programTitle() {
    const QString& title = testState().programTitle;
    // An empty title set here falls back to the display name.
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

void Dialogs::setTestMode(bool on, Unqueued unqueued) {
    testState().on = on;
    // Dismiss makes unqueued boxes answer Cancel or No and cancel input.
    testState().affirmativeByDefault = unqueued == Unqueued::Affirm;
}
bool Dialogs::inTestMode() {
    return testState().on;
}
void Dialogs::queueAnswer(Button answer) {
    testState().answers << answer;
}
void Dialogs::queueInput(const std::optional<QString>& text) {
    testState().inputs << text;
}
QStringList Dialogs::shownTexts() {
    return testState().shown;
}
QStringList Dialogs::takeShownTexts() {
    // Hands back the list and leaves an empty one in its place.
    return std::exchange(testState().shown, {});
}
int Dialogs::beeps() {
    return testState().beeps;
}
void Dialogs::setWhileShown(std::function<void(const QString&)> action) {
    testState().whileShown = std::move(action);
}

void Dialogs::beep() {
    if (inTestMode())
        ++testState().beeps;
    else
        QApplication::beep();
}

void Dialogs::resetTestState() {
    // Test mode, the unqueued answer and the program title are kept as they were.
    TestState& s = testState();
    s.answers.clear();
    s.inputs.clear();
    s.shown.clear();
    s.beeps = 0;
    s.whileShown = nullptr;
}
