// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The run-time values of the meter (never stored). The stored values it
// works with (cumulative totals, free time left at the start of the
// session, last monthly reset, alarmSounded) stay in ProfileSettings.
// Times are seconds, segmentStart a reading of the clock's seconds counter.
struct MeterState {
    bool timing = false;         // a connection is being timed
    double segmentStart = 0;     // when the present rate segment began
    double connTimeBefore = 0;   // seconds of the connection's earlier rate segments
    double connPhoneBefore = 0;  // their phone charge (minimum charge applied)
    double sessionTimeBase = 0;  // seconds of the session's finished connections
    double sessionMoneyBase = 0; // money of the session that is settled
    double sessionPaidBase = 0;  // ISP seconds beyond the free time already in sessionMoneyBase

    int rateIndex = 1;    // 1 to 5
    int lastAutoRate = 1; // the rate the auto-select rules chose at the last slow tick

    QDate connStartDate; // wall-clock start of the timed connection
    QTime connStartTime;
    QString connectionName; // dial-up entry of the timed connection

    bool dialSeen = false; // a dial attempt was seen in progress
    QString dialName;      // the entry being dialled while dialSeen

    bool freeTimeOut = false; // running out of the free time has been handled
    QString alarmMessage;     // what the alarm windows show
};
