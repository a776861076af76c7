// SPDX-License-Identifier: GPL-3.0-or-later
#include "UtcOffsetCache.h"

#include <ctime>
#include <utility>

namespace {

// Whole seconds, rounded down also before 1970.
qint64 secondsOf(qint64 msecs) {
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

} // namespace

UtcOffsetCache::UtcOffsetCache(OffsetAt offsetAt)
    : m_offsetAt(std::move(offsetAt)) {}

int UtcOffsetCache::offsetAt(qint64 utcMSecs) {
    const qint64 second = secondsOf(utcMSecs);
    if (second < m_from || second >= m_until)
        askAt(second);
    return m_offset;
}

QDateTime UtcOffsetCache::localTime(qint64 utcMSecs) {
    return QDateTime::fromMSecsSinceEpoch(utcMSecs, Qt::OffsetFromUTC, offsetAt(utcMSecs));
}

void UtcOffsetCache::askAt(qint64 utcSeconds) {
    m_offset = m_offsetAt(utcSeconds);
    m_from = utcSeconds;
    m_until = utcSeconds + kRecheckSeconds;
    if (m_offsetAt(m_until) == m_offset)
        return;
    // The offset changes within the span: find its first second (offsets
    // change on whole seconds, and at most once in a few seconds).
    qint64 before = utcSeconds;
    while (m_until - before > 1) {
        const qint64 middle = before + (m_until - before) / 2;
        if (m_offsetAt(middle) == m_offset)
            before = middle;
        else
            m_until = middle;
    }
}

int UtcOffsetCache::systemOffsetAt(qint64 utcSeconds) {
    ::tzset(); // a changed TZ or zone file is read again
    const std::time_t moment = std::time_t(utcSeconds);
    std::tm local{};
    if (!::localtime_r(&moment, &local))
        return 0;
    return int(local.tm_gmtoff);
}
