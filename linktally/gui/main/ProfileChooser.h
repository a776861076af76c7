// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

// Asks which profile this run uses. Shown without blocking; "Ok" (or a
// double-click in the list) reports the 1-based position of the chosen
// profile, the first when none is selected, then the window closes.
class ProfileChooser : public QWidget {
    Q_OBJECT
public:
    explicit ProfileChooser(const QStringList& profileNames, QWidget* parent = nullptr);

Q_SIGNALS:
    void profileChosen(int profileIndex);
    // The window was closed without "Ok".
    void closedWithoutChoice();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void sizeToContents();
    void placeBelowScreenCentre();
    void confirm();

    QListWidget* m_list;
    QPushButton* m_ok;
    bool m_chosen = false;
};
