// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace ModalPrompts {
namespace {

struct State {
    bool ending = false;
    int open = 0; // prompts whose exec has not returned yet
    std::function<void()> closeProgram;
    int generation = 0; // tells a grace timer of an earlier end (in tests) from this one's
};

State& state() {
    static State s;
    return s;
}

void closeProgramNow() {
    if (const std::function<void()> close = std::exchange(state().closeProgram, nullptr))
        close();
}

// Queued: it runs once the caller of the last prompt has gone on with the
// answer (a comment typed is logged before the program closes).
void closeProgramSoon() {
    QMetaObject::invokeMethod(qApp, &closeProgramNow, Qt::QueuedConnection);
}

void dismissOpenDialogs() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

// A dialog opens centred on its parent window; over one that is not on the
// screen (never shown, or hidden in the tray) it would open about that
// window's unseen place, by the screen's corner: it opens in the middle of
// the screen instead.
void centreWhenTheParentIsUnseen(QDialog& dialog) {
    const QWidget* parent = dialog.parentWidget();
    if (dialog.testAttribute(Qt::WA_Moved) || (parent && parent->window()->isVisible()))
        return;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.adjustSize();
    const QRect area = screen->availableGeometry();
    dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                area.y() + (area.height() - dialog.height()) / 2);
}

} // namespace

int exec(QDialog& dialog) {
    State& s = state();
    if (s.ending)
        return QDialog::Rejected;
    centreWhenTheParentIsUnseen(dialog);
    ++s.open;
    const int result = dialog.exec();
    --s.open;
    if (s.ending && s.open == 0)
        closeProgramSoon();
    return result;
}

bool ending() {
    return state().ending;
}

void endAll(std::function<void()> closeProgram) {
    State& s = state();
    if (!s.ending) {
        s.ending = true;
        s.closeProgram = std::move(closeProgram);
        QTimer::singleShot(kGraceMs, qApp, [generation = s.generation] {
            if (generation == state().generation)
                closeProgramNow();
        });
    }
    dismissOpenDialogs();
    if (s.open == 0)
        closeProgramNow();
}

void resetForTest() {
    State& s = state();
    s.ending = false;
    s.closeProgram = nullptr;
    ++s.generation;
}

} // namespace ModalPrompts
