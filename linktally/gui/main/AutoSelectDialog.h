// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrayBlock.h"

#include <QDialog>

#include <functional>

class HourBox;
class Meter;
class QComboBox;
struct AppState;

// "Edit Auto Select for <rate>": the weekdays and hours in which one charge
// rate is chosen automatically. OK stores the rule of that rate in memory
// and in the profile's "Charges" section; Cancel (or the close box) stores
// nothing. Tray clicks only beep while it is open.
class AutoSelectDialog : public QDialog {
    Q_OBJECT
public:
    using HelpViewer = std::function<void(int topic)>;
    static constexpr int kHelpTopic = 1016;

    // editedRate: 1 to 5.
    AutoSelectDialog(AppState& state, Meter& meter, int editedRate, HelpViewer showHelp,
                     QWidget* parent = nullptr);
    // Closing, whichever way, lets the tray react again.
    void done(int result) override;

    static QString emptyHourMessage() {
        return tr("Please enter an hour from 0 to 23 in both hour boxes.");
    }

private:
    void showRule();
    void showDay(QComboBox* box, double day);
    static double chosenDay(const QComboBox* box, double stored);
    void saveRule();

    AppState& m_state;
    TrayBlock m_trayBlock;
    const int m_editedRate;
    HelpViewer m_showHelp;
    QComboBox* m_fromDay;
    QComboBox* m_toDay;
    HourBox* m_beforeHour;
    HourBox* m_afterHour;
};
