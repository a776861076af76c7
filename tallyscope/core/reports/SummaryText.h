// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogSummary.h"

#include <QByteArray>

class LogView;
class MonthProjection;

// tallyscope --report's three forms of a summary, in UTF-8.
namespace SummaryText {

// A padded table, a totals line under it, then the projection's line when
// one is given and its month has dials. Money and time as the window shows
// them; lines end with LF.
QByteArray text(const LogSummary& summary, const LogView& view,
                const MonthProjection* projection = nullptr);
// An array of objects with the keys period, dials, failed, seconds and cost.
QByteArray json(const LogSummary& summary);
// A header row, then one record per period.
QByteArray csv(const LogSummary& summary);

} // namespace SummaryText
