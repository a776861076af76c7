#pragma once

#include <QString>
#include <QStringList>

// What the main window shows of the meter, as texts ready for its controls
// (each field is named after the control that shows it).
struct MeterDisplay {
    QString Time;              // this session's time
    QString Money;             // this session's money
    QString CTime;             // cumulative time
    QString CMoney;            // cumulative money
    QString LastResetLabel;    // date of the last cumulative reset (short date)
    QString Cost;              // per-minute amount of the rate in use
    QString lblFreeTimeLeft;   // "Unlimited" or the ISP free time left
    QString LblISPCostPerHour; // "n/a" or the ISP cost per hour
    QStringList RateNames;     // the five rate names of the combo box Rate
    QString Rate;              // the combo box's text: the rate in use
    QString Caption;           // the window caption
    QString TrayTooltip;       // the tray icon's tooltip
};
