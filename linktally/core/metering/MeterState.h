#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The run-time values of the meter (never stored). The stored values it
// works with (cumulative totals, free time left at the start of the
// session, last monthly reset, AlarmSounded) stay in ProfileSettings.
// Times are seconds, SegmentStart a reading of the clock's seconds counter.
struct MeterState {
    bool Timing = false;         // a connection is being timed
    double SegmentStart = 0;     // when the present rate segment began
    double ConnTimeBefore = 0;   // seconds of the connection's earlier rate segments
    double ConnPhoneBefore = 0;  // their phone charge (minimum charge applied)
    double SessionTimeBase = 0;  // seconds of the session's finished connections
    double SessionMoneyBase = 0; // money of the session that is settled
    double SessionPaidBase = 0;  // ISP seconds beyond the free time already in SessionMoneyBase

    int RateIndex = 1;    // 1 to 5
    int LastAutoRate = 1; // the rate the auto-select rules chose at the last slow tick

    QDate ConnStartDate; // wall-clock start of the timed connection
    QTime ConnStartTime;
    QString ConnectionName; // dial-up entry of the timed connection

    bool DialSeen = false; // a dial attempt was seen in progress
    QString DialName;      // the entry being dialled while DialSeen

    bool FreeTimeOut = false; // running out of the free time has been handled
    QString AlarmMessage;     // what the alarm windows show
};
