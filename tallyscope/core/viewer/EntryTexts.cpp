#include "EntryTexts.h"

#include "DayNumber.h"
#include "ViewerText.h"

EntryTexts::EntryTexts()
    : m_dateFormat(ViewerText::dateFormat())
    , m_timeFormat(ViewerText::timeFormat()) {}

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

const QByteArray& EntryTexts::dateUtf8(const LogEntry& entry) {
    if (!entry.hasDate) {
        m_otherUtf8.clear();
        return m_otherUtf8;
    }
    const qint64 day = DayNumber::toDate(entry.dateStarted).toJulianDay();
    auto known = m_datesUtf8.constFind(day);
    if (known == m_datesUtf8.cend())
        known = m_datesUtf8.insert(day, date(entry).toUtf8());
    return *known;
}

const QByteArray& EntryTexts::timeUtf8(double dayNumber) {
    const int ms = DayNumber::toTime(dayNumber).msecsSinceStartOfDay();
    if (ms % 1000 != 0) {
        m_otherUtf8 = time(dayNumber).toUtf8();
        return m_otherUtf8;
    }
    if (m_timesUtf8.empty())
        m_timesUtf8.resize(24 * 60 * 60);
    QByteArray& known = m_timesUtf8[size_t(ms / 1000)];
    if (known.isNull())
        known = time(dayNumber).toUtf8();
    return known;
}
