// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// Window measures and stored placements as the layouts give them: 1440
// twips per logical inch (15 per pixel at 96 DPI), converted with the one
// logical DPI of the screen the widget is on (the primary screen when it has
// none yet), on both axes alike.
namespace Twips {

constexpr int kPerInch = 1440;

int toPixels(int twips, const QWidget* widget = nullptr);
int fromPixels(int pixels, const QWidget* widget = nullptr);
// The same for fractions of a pixel (drawings laid out in twips).
double perPixel(const QWidget* widget = nullptr);
QRect toPixels(int left, int top, int width, int height, const QWidget* widget = nullptr);

} // namespace Twips
