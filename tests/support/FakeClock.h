// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Needs lt_metering (Clock.h).
#include "Clock.h"

// A clock that only moves when a test moves it. advance() moves both the
// wall clock and the seconds counter, as real time does; jumpWallClock()
// moves only the wall clock, as a summer-time change or a manual setting of
// the clock does.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2025, 12, 8), QTime(12, 0)))
        : m_wall(start) {}

    QDateTime now() const override { return m_wall; }
    double secondsCounter() const override { return m_counter; }

    void advance(double seconds) {
        m_counter += seconds;
        m_wall = m_wall.addMSecs(qint64(seconds * 1000.0));
    }
    void jumpWallClock(qint64 seconds) { m_wall = m_wall.addSecs(seconds); }
    void setWallClock(const QDateTime& wall) { m_wall = wall; }

private:
    QDateTime m_wall;
    double m_counter = 1000.0; // any origin: only differences count
};
