// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QDialog;

// Every window that waits for an answer (message and input boxes, questions,
// alarm windows, the program's modal dialogs) runs through here, so that the
// program can end without waiting for a person. Once the end has begun (a
// termination signal, the end of the desktop session) every open one is
// closed as if dismissed, and one opened later answers at once as dismissed,
// without being shown.
namespace ModalPrompts {

// How long the end waits at most for the open prompts to return.
inline constexpr int kGraceMs = 1000;

// Runs dialog modally and returns its result; QDialog::Rejected at once,
// without showing it, once the end has begun.
int exec(QDialog& dialog);

bool ending();

// Begins the end: closes every open modal dialog as dismissed, then calls
// closeProgram once the prompts among them have returned to their callers,
// from the event loop they return to (at once when none is open; after
// kGraceMs at the latest, so that a window that does not close cannot keep
// the program running). A later call only dismisses again what is open.
void endAll(std::function<void()> closeProgram);

// Test hook: the end not begun, nothing waiting to be called.
void resetForTest();

} // namespace ModalPrompts
