// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLocale>
#include <QString>

#include <vector>

// The dates and times of many entries as ViewerText writes them, for a walk
// over the log (an export, a sort): the user's locale is asked once, and
// each day and each time of day is formatted only the first time it comes.
class EntryTexts {
public:
    EntryTexts();

    // ViewerText::dateText(entry) and ViewerText::timeText(dayNumber): valid
    // until the next call (they are appended at once, not copied, which keeps
    // a million lines from touching a million reference counts).
    const QString& date(const LogEntry& entry);
    const QString& time(double dayNumber);
    // The same texts in UTF-8, each encoded once, for writers of bytes;
    // valid until the next call.
    QByteArrayView dateUtf8(const LogEntry& entry);
    QByteArrayView timeUtf8(double dayNumber);
    // timeUtf8(dayNumber) written at `to` when the user's time form is
    // "HH:mm:ss" in ASCII digits and the time a whole second, as nearly
    // every time of a log is: kPlainTimeBytes bytes. False, and nothing
    // written, for any other.
    static constexpr qsizetype kPlainTimeBytes = 8;
    bool writePlainTime(char* to, double dayNumber) const;

private:
    QLocale m_locale;
    QString m_other; // a date or time not kept
    QString m_dateFormat;
    QString m_timeFormat;
    QHash<qint64, QString> m_dates; // by Julian day
    std::vector<QString> m_times;   // by second of the day: log times are whole seconds
    // The time form is "HH:mm:ss" in ASCII digits: whole seconds are written
    // digit by digit into m_plainTime.
    bool m_plainTimes = false;
    char m_plainTime[kPlainTimeBytes] = {};
    QByteArray m_otherUtf8;
    QHash<qint64, QByteArray> m_datesUtf8;
    // The last date asked for and the day number its day starts at (infinite:
    // none): a log holds runs of entries of one day.
    QByteArray m_lastDate;
    double m_lastDayStart = qInf();
    // By second of the day, kTimeSlot bytes each: the length, then the text
    // (one block, as a walk meets the times of day in no order).
    static constexpr size_t kTimeSlot = 16;
    std::vector<char> m_timesUtf8;
};
