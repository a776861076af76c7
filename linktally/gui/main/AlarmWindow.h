// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The plain alarm window: beeps as it opens, shows the alarm message and
// closes on OK.
class AlarmWindow : public QDialog {
    Q_OBJECT
public:
    explicit AlarmWindow(const QString& message, QWidget* parent = nullptr);

private:
    QLabel* m_text;
    QPushButton* m_ok;
};
