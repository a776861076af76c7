#include "ReportPrompts.h"

#include <QFileDialog>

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
        QMessageBox box(icon, QStringLiteral("Tallyscope"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    return prompts;
}
