// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

// Enough of a window to grab it by its title bar.
constexpr int kVisibleEnough = 40;

// A rectangle counts as reachable when at least 40 by 40 pixels of it lie inside one screen's
// available area; a window that shows only a 30-pixel strip on every screen fails.
bool onSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(rect);
        if (shared.width() >= kVisibleEnough && shared.height() >= kVisibleEnough)
            return true;
    }
    return false;
}

} // namespace

Twips read(const QWidget& window) {
    const auto twips = [&](int pixels) { return ::Twips::fromPixels(pixels, &window); };
    // A maximised window reports its restored geometry, so reopening brings back the normal size.
    // The position comes from pos(), which includes the frame, while the size comes from
    // geometry(), the inner area; apply uses move and resize, which read them the same way.
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    const QPoint topLeft = window.isMaximized() ? normal.topLeft() : window.pos();
    return {twips(topLeft.y()), twips(normal.height()), twips(topLeft.x()), twips(normal.width())};
}

bool apply(QWidget& window, const Twips& stored) {
    // A value missing from the settings falls back to the window's current pixel value.
    const auto pixels = [&](const std::optional<int>& twips, int current) {
        return twips ? ::Twips::toPixels(*twips, &window) : current;
    };
    const QRect placed(pixels(stored.left, window.x()), pixels(stored.top, window.y()),
                       pixels(stored.width, window.width()),
                       pixels(stored.height, window.height()));
    // On refusal the window keeps its own size and position and the caller gets false.
    if (placed.width() < kVisibleEnough || placed.height() < kVisibleEnough ||
        !onSomeScreen(placed))
        return false;
    window.resize(placed.size());
    window.move(placed.topLeft());
    return true;
}

} // namespace WindowPlacement
