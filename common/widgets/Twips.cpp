// SPDX-License-Identifier: GPL-3.0-or-later
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Twips {
namespace {

// A widget without a screen falls back to the primary screen; when there is no screen at all, or
// it reports no DPI, 96 is used.
double logicalDpi(const QWidget* widget) {
    const QScreen* screen =
        widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 0.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

int toPixels(int twips, const QWidget* widget) {
    // At 96 DPI, 300 twips give 20 pixels; at 120 DPI, 25.
    return int(std::lround(twips * logicalDpi(widget) / kPerInch));
}

double perPixel(const QWidget* widget) {
    return kPerInch / logicalDpi(widget);
}

int fromPixels(int pixels, const QWidget* widget) {
    // At 96 DPI, 20 pixels give 300 twips; at 120 DPI, 240.
    return int(std::lround(pixels * kPerInch / logicalDpi(widget)));
}

// Width and height are rounded on their own, not derived from rounded edges.
QRect toPixels(int left, int top, int width, int height, const QWidget* widget) {
    return {toPixels(left, widget), toPixels(top, widget), toPixels(width, widget),
            toPixels(height, widget)};
}

} // namespace Twips
