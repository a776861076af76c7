// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrayBlock.h"

#include <QDialog>

class Meter;
class QLineEdit;

// "Set ISP Free Time Left": corrects how much of this month's ISP free time
// is left from now on (after surfing without the program, or when starting
// to use it in the middle of a month). OK applies it to the meter at once;
// Cancel changes nothing. Tray clicks only beep while it is open.
class FreeTimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit FreeTimeDialog(Meter& meter, QWidget* parent = nullptr);
    // Closing, whichever way, lets the tray react again.
    void done(int result) override;

private:
    void showFreeTimeLeft();
    void applyFreeTimeLeft();

    Meter& m_meter;
    TrayBlock m_trayBlock;
    QLineEdit* m_hours;
    QLineEdit* m_minutes;
};
