// SPDX-License-Identifier: GPL-3.0-or-later
#include "DaysGraphLayout.h"

#include "ReportText.h"

#include <algorithm>
#include <numeric>

DaysGraphLayout DaysGraphLayout::compute(const std::array<double, 7>& values, double width,
                                         double height, double dayLabelHeight,
                                         double amountLabelHeight) {
    // Seven bars and eight margins of 100 fill the width. With width 1500, each bar is 1400 / 7 -
    // 100 = 100 wide, bar i starts at 100 + 200 * i, and the last ends 100 from the right edge.
    const double barWidth = (width - kMargin) / 7 - kMargin;
    const double max = *std::max_element(values.begin(), values.end());
    const double total = std::accumulate(values.begin(), values.end(), 0.0);
    // All-zero values give a factor and a scale of 0: every bar is flat on the baseline and every
    // share is 0.
    const double factor = total != 0 ? 100 / total : 0;
    // With height 1000 and dayLabelHeight 200, the tallest bar is 700 high, and its top is 1000 -
    // 200 - 50 - 700 = 50.
    const double scale = max != 0 ? (height - dayLabelHeight - kMargin) / max : 0;

    DaysGraphLayout layout;
    for (size_t i = 0; i < 7; ++i) {
        Day& day = layout.days[i];
        const double barHeight = values[i] * scale;
        const double left = kMargin + double(i) * (barWidth + kMargin);
        const double barTop = height - dayLabelHeight - kGap - barHeight;
        day.amountText = ReportText::percent(values[i] * factor);
        day.bar = QRectF(left, barTop, barWidth, barHeight);
        // The labels line the bottom, 50 below the common baseline of the bars.
        day.dayLabel = QRectF(left, height - dayLabelHeight, barWidth, dayLabelHeight);
        // A bar no taller than the label leaves no room inside it, so the label goes kGap above
        // the bar's top.
        const double amountTop = barHeight <= amountLabelHeight
                                     ? barTop - amountLabelHeight - kGap
                                     : barTop + barHeight / 2 - amountLabelHeight / 2;
        day.amountLabel = QRectF(left, amountTop, barWidth, amountLabelHeight);
    }
    return layout;
}
