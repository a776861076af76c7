#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace WindowPlacement {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Enough of a window to grab it by its title bar.
constexpr int kVisibleEnough = 40;

double twipsPerPixel(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return kTwipsPerInch / (dpi > 0 ? dpi : 96.0);
}

int toPixels(int twips, double perPixel) {
    return int(std::lround(twips / perPixel));
}
int toTwips(int pixels, double perPixel) {
    return int(std::lround(pixels * perPixel));
}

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
    const double perPixel = twipsPerPixel(window);
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    const QPoint topLeft = window.isMaximized() ? normal.topLeft() : window.pos();
    return {toTwips(topLeft.y(), perPixel), toTwips(normal.height(), perPixel),
            toTwips(topLeft.x(), perPixel), toTwips(normal.width(), perPixel)};
}

bool apply(QWidget& window, const Twips& stored) {
    const double perPixel = twipsPerPixel(window);
    auto pixels = [&](const std::optional<int>& twips, int current) {
        return twips ? toPixels(*twips, perPixel) : current;
    };
    const QRect placed(pixels(stored.left, window.x()), pixels(stored.top, window.y()),
                       pixels(stored.width, window.width()),
                       pixels(stored.height, window.height()));
    if (placed.width() < kVisibleEnough || placed.height() < kVisibleEnough ||
        !onSomeScreen(placed))
        return false;
    window.resize(placed.size());
    window.move(placed.topLeft());
    return true;
}

} // namespace WindowPlacement
