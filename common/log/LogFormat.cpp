#include "LogFormat.h"

#include "DayNumber.h"
#include "NumberText.h"

namespace LogFormat {

namespace {

QByteArray line(const QByteArray& item) { return item + kLineEnd; }

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n') c = u' ';
    return text;
}

} // namespace

QByteArray textItem(const QString& text) {
    QByteArray bytes = oneLine(text).toUtf8();
    // A text line that reads as the marker would start a record of its own.
    if (bytes == kMarker) bytes += ' ';
    return '"' + bytes + '"';
}

QByteArray dateItem(const QDate& date) {
    return '#' + date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '#';
}

QByteArray timeItem(const QTime& time) {
    return '#' + time.toString(QStringLiteral("HH:mm:ss")).toLatin1() + '#';
}

QByteArray numberItem(double value) { return NumberText::InvariantNumberText(value).toLatin1(); }

QByteArray recordHead(const LogEntry& entry) {
    QByteArray out;
    out += line('"' + QByteArray(kMarker) + '"');
    out += line(dateItem(DayNumber::toDate(entry.DateStarted)));
    out += line(timeItem(DayNumber::toTime(entry.TimeStarted)));
    out += line(timeItem(DayNumber::toTime(entry.TimeFinished)));
    out += line(numberItem(entry.Duration));
    out += line(numberItem(entry.Cost));
    out += line(textItem(entry.Profile));
    out += line(textItem(entry.DialUpAcount));
    out += line(entry.Failed ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    return out;
}

QByteArray commentLine(const QString& comment) { return line(textItem(comment)); }

QByteArray record(const LogEntry& entry) { return recordHead(entry) + commentLine(entry.Comments); }

} // namespace LogFormat
