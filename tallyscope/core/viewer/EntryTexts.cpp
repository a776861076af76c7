// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTexts.h"

#include "DayNumber.h"
#include "DisplayFormats.h"
#include "ViewerText.h"

#include <algorithm>
#include <cmath>

namespace {

// "HH:mm:ss" in ASCII digits, as the user's time form writes it when the
// form is that and the locale's digits are ASCII.
bool plainTimeForm(const QLocale& locale, const QString& form) {
    if (form != u"HH:mm:ss" && form != u"hh:mm:ss")
        return false;
    return locale.toString(QTime(13, 24, 57), form) == u"13:24:57" &&
           locale.toString(QTime(0, 9, 8), form) == u"00:09:08";
}

} // namespace

EntryTexts::EntryTexts()
    : m_dateFormat(ViewerText::dateFormat())
    , m_timeFormat(ViewerText::timeFormat())
    , m_plainTimes(plainTimeForm(m_locale, m_timeFormat)) {}

const QString& EntryTexts::date(const LogEntry& entry) {
    if (!entry.hasDate) {
        m_other.clear();
        return m_other;
    }
    const QDate day = DayNumber::toDate(entry.dateStarted);
    auto known = m_dates.constFind(day.toJulianDay());
    if (known == m_dates.cend())
        known = m_dates.insert(day.toJulianDay(), m_locale.toString(day, m_dateFormat));
    return *known;
}

const QString& EntryTexts::time(double dayNumber) {
    const QTime time = DayNumber::toTime(dayNumber);
    const int ms = time.msecsSinceStartOfDay();
    if (ms % 1000 != 0) {
        m_other = m_locale.toString(time, m_timeFormat);
        return m_other;
    }
    if (m_times.empty())
        m_times.resize(24 * 60 * 60); // made on first use: a single cell needs none
    QString& known = m_times[size_t(ms / 1000)];
    if (known.isNull())
        known = m_locale.toString(time, m_timeFormat);
    return known;
}

QByteArrayView EntryTexts::dateUtf8(const LogEntry& entry) {
    if (!entry.hasDate)
        return {};
    // Most entries fall on the day of the entry before.
    if (entry.dateStarted >= m_lastDayStart && entry.dateStarted < m_lastDayStart + 1)
        return m_lastDate;
    const QDate day = DayNumber::toDate(entry.dateStarted);
    auto known = m_datesUtf8.constFind(day.toJulianDay());
    if (known == m_datesUtf8.cend())
        known = m_datesUtf8.insert(day.toJulianDay(), date(entry).toUtf8());
    m_lastDate = *known;
    m_lastDayStart = day.isValid() ? std::floor(entry.dateStarted) : qInf();
    return m_lastDate;
}

bool EntryTexts::writePlainTime(char* to, double dayNumber) const {
    if (!m_plainTimes)
        return false;
    const auto ms = unsigned(DayNumber::msecsOfDay(dayNumber)); // never negative
    if (ms % 1000 != 0)
        return false;
    const unsigned second = ms / 1000;
    const unsigned minute = second / 60;
    DisplayFormats::writeTwoDigits(to, minute / 60);
    DisplayFormats::writeTwoDigits(to + 3, minute % 60);
    DisplayFormats::writeTwoDigits(to + 6, second % 60);
    to[2] = to[5] = ':';
    return true;
}

QByteArrayView EntryTexts::timeUtf8(double dayNumber) {
    if (writePlainTime(m_plainTime, dayNumber))
        return QByteArrayView(m_plainTime, sizeof m_plainTime);
    const int ms = DayNumber::msecsOfDay(dayNumber);
    if (m_timesUtf8.empty())
        m_timesUtf8.resize(24 * 60 * 60 * kTimeSlot);
    char* const slot = m_timesUtf8.data() + size_t(ms / 1000) * kTimeSlot;
    const auto length = static_cast<unsigned char>(slot[0]);
    if (ms % 1000 == 0 && length > 0 && length < kTimeSlot)
        return QByteArrayView(slot + 1, length);
    m_otherUtf8 = time(dayNumber).toUtf8();
    // The text of a whole second is kept when it fits its slot; a longer one
    // is marked so and made each time.
    if (ms % 1000 == 0 && length == 0) {
        const bool fits = m_otherUtf8.size() < qsizetype(kTimeSlot);
        slot[0] = char(fits ? m_otherUtf8.size() : kTimeSlot);
        if (fits)
            std::copy_n(m_otherUtf8.constData(), m_otherUtf8.size(), slot + 1);
    }
    return m_otherUtf8;
}
