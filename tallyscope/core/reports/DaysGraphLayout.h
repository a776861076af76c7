// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>

#include <array>

// Where the weekday graph puts its bars and labels, in twips. Every bar
// stands on one baseline 50 above the day labels, which line the bottom;
// the tallest bar reaches 50 below the top. A day's share of the total is
// written above its bar when the bar is no taller than the label, else
// centred in it.
struct DaysGraphLayout {
    static constexpr double kMargin = 100;
    static constexpr double kGap = 50;

    struct Day {
        QRectF bar;
        QRectF dayLabel;
        QRectF amountLabel;
        QString amountText; // "#00.0%"
    };
    std::array<Day, 7> days;

    // values: [0] = Monday .. [6] = Sunday, never negative.
    static DaysGraphLayout compute(const std::array<double, 7>& values, double width, double height,
                                   double dayLabelHeight, double amountLabelHeight);
};
