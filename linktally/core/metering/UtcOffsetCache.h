// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <functional>

// The local time's offset from UTC, asked of the time zone only when it
// could have changed. Asking costs far more than reading the clock (the C
// library looks at the zone file each time), and the meter wants the local
// time several times a second. A reading is kept for kRecheckSeconds: when
// the offset is another at the end of that span (summer time begins or
// ends), the second it changes is looked for and the reading ends there, so
// a change of offset is seen exactly when it happens. A moment outside the
// span (the wall clock set back or on, a resume) asks again at once; a
// change of the machine's time zone is seen at the next asking, at most
// kRecheckSeconds later.
class UtcOffsetCache {
public:
    // Seconds east of UTC in force at a moment, in seconds since the epoch.
    using OffsetAt = std::function<int(qint64 utcSeconds)>;

    static constexpr qint64 kRecheckSeconds = 10;

    explicit UtcOffsetCache(OffsetAt offsetAt = systemOffsetAt);

    // The offset in force at a moment, in milliseconds since the epoch.
    int offsetAt(qint64 utcMSecs);
    // The same moment as local date and time, with its offset from UTC.
    QDateTime localTime(qint64 utcMSecs);

    // The machine's time zone (TZ, else /etc/localtime), as localtime_r.
    static int systemOffsetAt(qint64 utcSeconds);

private:
    void askAt(qint64 utcSeconds);

    OffsetAt m_offsetAt;
    int m_offset = 0;
    qint64 m_from = 0;  // the reading holds from this second
    qint64 m_until = 0; // up to, not including, this one
};
