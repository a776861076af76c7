// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// The file form of log.dat: one item per line, every line ending in CR LF,
// UTF-8 text. A record is the marker and nine items (the last one, the
// comment, is written separately by the recording program).
namespace LogFormat {

inline constexpr char kMarker[] = "LINKTALLY";
inline constexpr char kFileName[] = "log.dat";
inline constexpr char kLineEnd[] = "\r\n";

// "text", line breaks become spaces; the text LINKTALLY gets a trailing
// blank, so it is never taken for the marker.
QByteArray textItem(const QString& text);
// The items of day numbers. A date field holding a time of day too, or a
// time field holding a date too (a log edited by hand), is written with
// both, #yyyy-mm-dd hh:mm:ss#, so it reads back as it was read.
QByteArray dateItem(double dayNumber); // #yyyy-mm-dd#
QByteArray timeItem(double dayNumber); // #hh:mm:ss#
// The shortest text that reads back as the same number (NumberText::invariantNumberText).
QByteArray numberItem(double value);

// Lines 1 to 9 of a record: marker to failed flag.
QByteArray recordHead(const LogEntry& entry);
// Line 10 of a record: the comment.
QByteArray commentLine(const QString& comment);
// All ten lines of a record.
QByteArray record(const LogEntry& entry);
// The same bytes added to the end of out, for a writer of many records.
void appendRecord(QByteArray& out, const LogEntry& entry);

} // namespace LogFormat
