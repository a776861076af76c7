// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogFormat.h"

#include "DayNumber.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace LogFormat {

namespace {

// Each item is written from `to` on into room its caller made, and returns
// where it stopped. The most an item takes:
constexpr qsizetype kMaxDayItem = 40; // #yyyy-MM-dd HH:mm:ss# and a year of QDate's range
constexpr qsizetype kMaxNumberItem = NumberText::kMaxInvariantNumberBytes;
qsizetype maxTextItem(const QString& text) {
    return 3 * text.size() + 3; // UTF-8 of UTF-16, quotes and a blank
}

char* writeLineEnd(char* to) {
    *to++ = '\r';
    *to++ = '\n';
    return to;
}

// Numbers of 2 or 4 digits with leading zeros, as "yyyy", "MM", "HH" write them.
char* writeDigits(char* to, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        to[i] = char('0' + value % 10);
    return to + digits;
}

// yyyy-MM-dd: written by hand for four-digit years (every date a log
// holds), by QDate for the rest of its range.
char* writeDate(char* to, const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (date.isValid() && year >= 1000 && year <= 9999) {
        to = writeDigits(to, year, 4);
        *to++ = '-';
        to = writeDigits(to, month, 2);
        *to++ = '-';
        return writeDigits(to, day, 2);
    }
    const QByteArray text = date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    return std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 20), to);
}

// HH:mm:ss of the time of day.
char* writeTime(char* to, double dayNumber) {
    const int second = DayNumber::msecsOfDay(dayNumber) / 1000;
    to = writeDigits(to, second / 3600, 2);
    *to++ = ':';
    to = writeDigits(to, second / 60 % 60, 2);
    *to++ = ':';
    return writeDigits(to, second % 60, 2);
}

// The date part of a day number, the time part, or both, one blank apart.
char* writeDayItem(char* to, double dayNumber, bool withDate, bool withTime) {
    *to++ = '#';
    if (withDate)
        to = writeDate(to, DayNumber::toDate(dayNumber));
    if (withDate && withTime)
        *to++ = ' ';
    if (withTime)
        to = writeTime(to, dayNumber);
    *to++ = '#';
    return to;
}

bool hasTimeOfDay(double dayNumber) {
    return dayNumber != std::floor(dayNumber);
}
bool hasDatePart(double dayNumber) {
    return std::floor(dayNumber) != 0;
}

char* writeDateItem(char* to, double dayNumber) {
    return writeDayItem(to, dayNumber, true, hasTimeOfDay(dayNumber));
}
char* writeTimeItem(char* to, double dayNumber) {
    return writeDayItem(to, dayNumber, hasDatePart(dayNumber), true);
}

// "text", line breaks become spaces; the text LINKTALLY gets a trailing
// blank, so it is never taken for the marker. ASCII, by far the most usual,
// is copied byte for byte; other text goes through Qt's encoder.
char* writeTextItem(char* to, const QString& text) {
    *to++ = '"';
    char* const start = to;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            QString single = text;
            std::replace_if(
                single.begin(), single.end(), [](QChar c) { return c == u'\r' || c == u'\n'; },
                u' ');
            const QByteArray bytes = single.toUtf8();
            to = std::copy_n(bytes.constData(), bytes.size(), start);
            break;
        }
        *to++ = c == u'\r' || c == u'\n' ? ' ' : char(c.unicode());
    }
    // A text line that reads as the marker would start a record of its own.
    if (std::string_view(start, size_t(to - start)) == kMarker)
        *to++ = ' ';
    *to++ = '"';
    return to;
}

// Makes room for `bytes` more at the end of out; returns where they go.
// Call finish() with where the writing stopped.
char* roomAtEnd(QByteArray& out, qsizetype bytes) {
    const qsizetype size = out.size();
    out.resize(size + bytes);
    return out.data() + size;
}
void finish(QByteArray& out, const char* end) {
    out.resize(end - out.constData());
}

char* writeHead(char* to, const LogEntry& entry) {
    static constexpr char kMarkerLine[] = "\"LINKTALLY\"\r\n";
    static_assert(std::string_view(kMarkerLine).substr(1, 9) == kMarker);
    to = std::copy_n(kMarkerLine, std::size(kMarkerLine) - 1, to);
    // A record whose date could not be read keeps an empty date, which
    // reads back as no date rather than as 30 December 1899.
    if (entry.hasDate) {
        to = writeDateItem(to, entry.dateStarted);
    } else {
        *to++ = '#';
        *to++ = '#';
    }
    to = writeLineEnd(to);
    to = writeLineEnd(writeTimeItem(to, entry.timeStarted));
    to = writeLineEnd(writeTimeItem(to, entry.timeFinished));
    to = writeLineEnd(NumberText::writeInvariantNumber(to, entry.duration));
    to = writeLineEnd(NumberText::writeInvariantNumber(to, entry.cost));
    to = writeLineEnd(writeTextItem(to, entry.profile));
    to = writeLineEnd(writeTextItem(to, entry.connectionName));
    *to++ = entry.failed ? '1' : '0';
    return writeLineEnd(to);
}

qsizetype maxHead(const LogEntry& entry) {
    return 16 + 3 * (kMaxDayItem + 2) + 2 * (kMaxNumberItem + 2) + maxTextItem(entry.profile) +
           maxTextItem(entry.connectionName) + 2 * 3;
}

} // namespace

QByteArray textItem(const QString& text) {
    QByteArray item;
    finish(item, writeTextItem(roomAtEnd(item, maxTextItem(text)), text));
    return item;
}

QByteArray dateItem(double dayNumber) {
    QByteArray item;
    finish(item, writeDateItem(roomAtEnd(item, kMaxDayItem), dayNumber));
    return item;
}

QByteArray timeItem(double dayNumber) {
    QByteArray item;
    finish(item, writeTimeItem(roomAtEnd(item, kMaxDayItem), dayNumber));
    return item;
}

QByteArray numberItem(double value) {
    QByteArray item;
    finish(item, NumberText::writeInvariantNumber(roomAtEnd(item, kMaxNumberItem), value));
    return item;
}

QByteArray recordHead(const LogEntry& entry) {
    QByteArray out;
    finish(out, writeHead(roomAtEnd(out, maxHead(entry)), entry));
    return out;
}

QByteArray commentLine(const QString& comment) {
    QByteArray out;
    finish(out, writeLineEnd(writeTextItem(roomAtEnd(out, maxTextItem(comment) + 2), comment)));
    return out;
}

QByteArray record(const LogEntry& entry) {
    QByteArray out;
    appendRecord(out, entry);
    return out;
}

void appendRecord(QByteArray& out, const LogEntry& entry) {
    char* to = roomAtEnd(out, maxHead(entry) + maxTextItem(entry.comments) + 2);
    to = writeHead(to, entry);
    finish(out, writeLineEnd(writeTextItem(to, entry.comments)));
}

} // namespace LogFormat
