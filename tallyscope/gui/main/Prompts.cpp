/*
 * Sends every question, message and input box through one shared static record: with test mode on,
 * each prompt's text is recorded and answered from queues, else a real dialog runs. Tests call
 * setTestMode(true), queue answers with setNextAnswer and setNextInput, then read the recorded
 * texts with takeShown.
 */
#include "Prompts.h"

#include <QInputDialog>

#include <deque>

namespace {

// answers feeds question and inputs feeds input, each front first; shown gathers the text of every
// prompt of all three kinds.
struct TestAnswers {
    bool on = false;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<std::pair<bool, QString>> inputs; // (typed, text); not typed = cancelled
    QStringList shown;
};

TestAnswers& testAnswers() {
    static TestAnswers answers;
    return answers;
}

// Cancel when offered, else No: Yes|No|Cancel gives Cancel, Yes|No gives No.
QMessageBox::StandardButton refusal(QMessageBox::StandardButtons buttons) {
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
}

} // namespace

QMessageBox::StandardButton Prompts::question(QWidget* parent, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              const QString& caption) {
    TestAnswers& test = testAnswers();
    if (test.on) {
        test.shown << text;
        if (test.answers.empty())
            return refusal(buttons);
        const QMessageBox::StandardButton answer = test.answers.front();
        test.answers.pop_front();
        return answer;
    }
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    // exec returns the clicked standard button as an int.
    return QMessageBox::StandardButton(box.exec());
}

void Prompts::message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                      const QString& caption) {
    TestAnswers& test = testAnswers();
    if (test.on) {
        test.shown << text;
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> Prompts::input(QWidget* parent, const QString& prompt,
                                      const QString& defaultText, const QString& caption) {
    TestAnswers& test = testAnswers();
    if (test.on) {
        test.shown << prompt;
        if (test.inputs.empty())
            return std::nullopt;
        const auto [typed, text] = test.inputs.front();
        test.inputs.pop_front();
        // A false flag comes from setNextInput(std::nullopt) and reads as a cancelled box.
        if (!typed)
            return std::nullopt;
        return text;
    }
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void Prompts::setTestMode(bool on) {
    // Resetting drops answers and texts left by an earlier test, so turning test mode off also
    // clears them.
    testAnswers() = TestAnswers();
    testAnswers().on = on;
}

void Prompts::setNextAnswer(QMessageBox::StandardButton answer) {
    testAnswers().answers.push_back(answer);
}

void Prompts::setNextInput(const std::optional<QString>& text) {
    testAnswers().inputs.emplace_back(text.has_value(), text.value_or(QString()));
}

QStringList Prompts::takeShown() {
    // Hands back the list and leaves it empty for the next call.
    return std::exchange(testAnswers().shown, {});
}
