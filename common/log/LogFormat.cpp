#include "LogFormat.h"

#include "DayNumber.h"
#include "NumberText.h"

#include <QByteArrayList>

#include <cmath>

namespace LogFormat {

namespace {

QByteArray line(const QByteArray& item) {
    return item + kLineEnd;
}

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

} // namespace

QByteArray textItem(const QString& text) {
    QByteArray bytes = oneLine(text).toUtf8();
    // A text line that reads as the marker would start a record of its own.
    if (bytes == kMarker)
        bytes += ' ';
    return '"' + bytes + '"';
}

namespace {

// The date part of a day number, the time part, or both, one blank apart.
QByteArray dayItem(double dayNumber, bool withDate, bool withTime) {
    QByteArrayList parts;
    if (withDate)
        parts += DayNumber::toDate(dayNumber).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    if (withTime)
        parts += DayNumber::toTime(dayNumber).toString(QStringLiteral("HH:mm:ss")).toLatin1();
    return '#' + parts.join(' ') + '#';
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
    QByteArray out;
    out += line('"' + QByteArray(kMarker) + '"');
    // A record whose date could not be read keeps an empty date, which
    // reads back as no date rather than as 30 December 1899.
    out += line(entry.hasDate ? dateItem(entry.dateStarted) : QByteArrayLiteral("##"));
    out += line(timeItem(entry.timeStarted));
    out += line(timeItem(entry.timeFinished));
    out += line(numberItem(entry.duration));
    out += line(numberItem(entry.cost));
    out += line(textItem(entry.profile));
    out += line(textItem(entry.connectionName));
    out += line(entry.failed ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    return out;
}

QByteArray commentLine(const QString& comment) {
    return line(textItem(comment));
}

QByteArray record(const LogEntry& entry) {
    return recordHead(entry) + commentLine(entry.comments);
}

} // namespace LogFormat
