// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <optional>

class QWidget;

// A window's position and size as the viewer stores them: twips, 1440 per
// logical inch of the screen.
namespace WindowPlacement {

struct Twips {
    std::optional<int> top, height, left, width;
};

// The window's placement in twips.
Twips read(const QWidget& window);
// Applies a stored placement; missing values keep the window's own. Nothing
// is applied when the result would be empty or lie off every screen.
bool apply(QWidget& window, const Twips& stored);

} // namespace WindowPlacement
