// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPrompts.h"

#include "Dialogs.h"

#include <QFileDialog>

// Builds the prompts that use the real dialogs: a Save As that returns an empty name, as a cancel
// does, becomes nullopt, and each message goes through Dialogs::message.
ReportPrompts ReportPrompts::system() {
    ReportPrompts prompts;
    prompts.saveFileName = [](QWidget* parent) -> std::optional<QString> {
        // No file type filter and no file name offered.
        const QString file = QFileDialog::getSaveFileName(parent);
        if (file.isEmpty())
            return std::nullopt;
        return file;
    };
    prompts.message = [](QWidget* parent, const QString& text, QMessageBox::Icon icon) {
        Dialogs::message(parent, text, icon);
    };
    return prompts;
}
