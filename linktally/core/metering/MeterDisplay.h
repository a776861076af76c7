// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the main window shows of the meter, as texts ready for its controls
// (docs/DESIGN-NAMES.md names the control that shows each field).
struct MeterDisplay {
    QString sessionTime;    // this session's time
    QString sessionMoney;   // this session's money
    QString totalTime;      // cumulative time
    QString totalMoney;     // cumulative money
    QString totalMoneyTip;  // its tooltip: the month's projection
    QString lastReset;      // date of the last cumulative reset (short date)
    QString costPerMinute;  // per-minute amount of the rate in use
    QString freeTimeLeft;   // "Unlimited" or the ISP free time left
    QString ispCostPerHour; // "n/a" or the ISP cost per hour
    QStringList rateNames;  // the five rate names of the combo box Rate
    QString rateInUse;      // the combo box's text: the rate in use
    QString caption;        // the window caption
    QString trayTooltip;    // the tray icon's tooltip
};
