// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewerText.h"

#include "DayNumber.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ViewerText {

namespace {

bool hasFourDigitYear(const QString& format) {
    return format.contains(QStringLiteral("yyyy"));
}

QString withFourDigitYear(QString format) {
    if (!hasFourDigitYear(format))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// Qt reads "yy" as 1900-1999; dates typed with two digits mean the nearest century.
QDate pivotTwoDigitYear(const QDate& date) {
    return date.year() < 1930 ? date.addYears(100) : date;
}

// The forms of the user's locale, worked out once per locale: a list of a
// million entries asks for them a million times.
struct Forms {
    QLocale locale;
    QString date;
    QString time;
};

const Forms& forms() {
    static Forms cached{QLocale::c(), {}, {}};
    const QLocale locale;
    if (cached.date.isEmpty() || !(cached.locale == locale)) {
        cached.locale = locale;
        cached.date = withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
        QString time = locale.timeFormat(QLocale::LongFormat);
        // The long form carries the time zone; a log time has none.
        time.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
        cached.time = time.trimmed();
    }
    return cached;
}

} // namespace

QString dateFormat() {
    return forms().date;
}

QString timeFormat() {
    return forms().time;
}

QString dateText(const QDate& date) {
    return QLocale().toString(date, dateFormat());
}

QString dateText(double dayNumber) {
    return dateText(DayNumber::toDate(dayNumber));
}

QString dateText(const LogEntry& entry) {
    return entry.hasDate ? dateText(entry.dateStarted) : QString();
}

QString timeText(double dayNumber) {
    return QLocale().toString(DayNumber::toTime(dayNumber), timeFormat());
}

std::optional<QDate> parseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    const QLocale locale;
    // "d" and "M" read one or two digits.
    const QString shortForm = dateFormat()
                                  .replace(QStringLiteral("dd"), QStringLiteral("d"))
                                  .replace(QStringLiteral("MM"), QStringLiteral("M"));
    const QString formats[] = {
        shortForm, QString(shortForm).replace(QStringLiteral("yyyy"), QStringLiteral("yy")),
        locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
        QStringLiteral("yyyy-MM-dd")};
    for (const QString& format : formats) {
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return hasFourDigitYear(format) ? date : pivotTwoDigitYear(date);
    }
    return std::nullopt;
}

qint64 periodSpan(const QString& interval, const QDate& from, const QDate& to) {
    if (interval == u"m")
        return (to.year() - from.year()) * 12 + (to.month() - from.month()) + 1;
    if (interval == u"yyyy")
        return to.year() - from.year() + 1;
    return from.daysTo(to) + 1;
}

qint64 periodSpan(const QString& interval, double from, double to) {
    return periodSpan(interval, DayNumber::toDate(from), DayNumber::toDate(to));
}

int weekday(double dayNumber) {
    // Day 0, 30 December 1899, was a Saturday.
    const qint64 day = static_cast<qint64>(std::floor(dayNumber));
    return int(((day + 5) % 7 + 7) % 7) + 1;
}

} // namespace ViewerText
