// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the export and print ask of the user: a file name to save to and a
// message. The viewer hands in its own prompts; tests answer them directly.
struct ReportPrompts {
    // The file chosen; nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent)> saveFileName;
    std::function<void(QWidget* parent, const QString& text, QMessageBox::Icon icon)> message;

    // The desktop's Save As dialog and the program's message boxes (Dialogs).
    static ReportPrompts system();
};
