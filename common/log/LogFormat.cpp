#include "LogFormat.h"

#include "DayNumber.h"
#include "NumberText.h"

#include <cmath>

namespace LogFormat {

namespace {

void appendLine(QByteArray& out, const QByteArray& item) {
    out += item;
    out += kLineEnd;
}

// Copied only when there is a line break to replace.
QString oneLine(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString single = text;
    for (QChar& c : single)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return single;
}

} // namespace

QByteArray textItem(const QString& text) {
    QByteArray bytes = oneLine(text).toUtf8();
    // A text line that reads as the marker would start a record of its own.
    if (bytes == kMarker)
        bytes += ' ';
    QByteArray item;
    item.reserve(bytes.size() + 2);
    item += '"';
    item += bytes;
    item += '"';
    return item;
}

namespace {

// Numbers of 2 or 4 digits with leading zeros, as "yyyy", "MM", "HH" write them.
void appendDigits(QByteArray& out, int value, int digits) {
    char text[4];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    out.append(text, digits);
}

// yyyy-MM-dd: written by hand for four-digit years (every date a log
// holds), by QDate for the rest of its range.
void appendDate(QByteArray& out, const QDate& date) {
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        appendDigits(out, date.year(), 4);
        out += '-';
        appendDigits(out, date.month(), 2);
        out += '-';
        appendDigits(out, date.day(), 2);
        return;
    }
    out += date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

// HH:mm:ss.
void appendTime(QByteArray& out, const QTime& time) {
    appendDigits(out, time.hour(), 2);
    out += ':';
    appendDigits(out, time.minute(), 2);
    out += ':';
    appendDigits(out, time.second(), 2);
}

// The date part of a day number, the time part, or both, one blank apart.
QByteArray dayItem(double dayNumber, bool withDate, bool withTime) {
    QByteArray item = "#";
    if (withDate)
        appendDate(item, DayNumber::toDate(dayNumber));
    if (withDate && withTime)
        item += ' ';
    if (withTime)
        appendTime(item, DayNumber::toTime(dayNumber));
    return item + '#';
}

bool hasTimeOfDay(double dayNumber) {
    return dayNumber != std::floor(dayNumber);
}
bool hasDatePart(double dayNumber) {
    return std::floor(dayNumber) != 0;
}

} // namespace

QByteArray dateItem(double dayNumber) {
    return dayItem(dayNumber, true, hasTimeOfDay(dayNumber));
}

QByteArray timeItem(double dayNumber) {
    return dayItem(dayNumber, hasDatePart(dayNumber), true);
}

QByteArray numberItem(double value) {
    return NumberText::invariantNumberText(value).toLatin1();
}

QByteArray recordHead(const LogEntry& entry) {
    static const QByteArray marker = '"' + QByteArray(kMarker) + '"';
    QByteArray out;
    out.reserve(160);
    appendLine(out, marker);
    // A record whose date could not be read keeps an empty date, which
    // reads back as no date rather than as 30 December 1899.
    appendLine(out, entry.hasDate ? dateItem(entry.dateStarted) : QByteArrayLiteral("##"));
    appendLine(out, timeItem(entry.timeStarted));
    appendLine(out, timeItem(entry.timeFinished));
    appendLine(out, numberItem(entry.duration));
    appendLine(out, numberItem(entry.cost));
    appendLine(out, textItem(entry.profile));
    appendLine(out, textItem(entry.connectionName));
    appendLine(out, entry.failed ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    return out;
}

QByteArray commentLine(const QString& comment) {
    QByteArray out;
    appendLine(out, textItem(comment));
    return out;
}

QByteArray record(const LogEntry& entry) {
    QByteArray out;
    appendRecord(out, entry);
    return out;
}

void appendRecord(QByteArray& out, const LogEntry& entry) {
    out += recordHead(entry);
    appendLine(out, textItem(entry.comments));
}

} // namespace LogFormat
