#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Every message box and input box of the viewer goes through here. In test
// mode nothing is shown: each prompt is recorded and answered at once from
// the answers a test queued (No or Cancel, and a cancelled input box, when
// none is queued), so no test ever waits on a dialog.
class Prompts {
public:
    static QString defaultCaption() { return QStringLiteral("Tallyscope"); }

    static QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                const QString& caption = defaultCaption());
    static void message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                        const QString& caption = defaultCaption());
    // The text typed; nothing when the box was cancelled.
    static std::optional<QString> input(QWidget* parent, const QString& prompt,
                                        const QString& defaultText,
                                        const QString& caption = defaultCaption());

    // --- Test hooks ---
    static void setTestMode(bool on);
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static void setNextInput(const std::optional<QString>& text);
    // The texts of the prompts shown since the last call, oldest first.
    static QStringList takeShown();
};
