// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashWindow.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
// The logo's size in twips, which the constructor turns into pixels for this widget with
// Twips::toPixels.
constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 2700;
} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Linktally"));
    setFixedSize(Twips::toPixels(kWidthTwips, this), Twips::toPixels(kHeightTwips, this));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the primary screen's free area: the top-left becomes the area's
        // centre minus half the window's size. Without a primary screen the window keeps its
        // default position.
        move(area.center() - rect().center());
    }
}

void SplashWindow::makeRoomForChooser(int chooserHeight) {
    // If 200 twips come to 13 pixels, a 200-pixel chooser and a 180-pixel logo move the window up
    // by 100 + 90 - 13 = 177 pixels.
    const int up = chooserHeight / 2 + height() / 2 - Twips::toPixels(200, this);
    move(x(), y() - up);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    QLinearGradient background(area.topLeft(), area.bottomLeft());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0x0b, 0x25, 0x3d));
    painter.fillRect(area, background);
    painter.setPen(QColor(0xf2, 0xb1, 0x34));
    // The rectangle is one pixel smaller on the right and bottom, so the outline falls inside the
    // widget.
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title is centred in the top three quarters of the window, which puts it above the
    // middle. The text below starts a third of the way down and is inset a tenth of the width on
    // each side.
    painter.drawText(area.adjusted(0, 0, 0, -area.height() / 4), Qt::AlignCenter,
                     QStringLiteral("Linktally"));

    QFont small = font();
    small.setPointSize(10);
    painter.setFont(small);
    painter.drawText(area.adjusted(area.width() / 10, area.height() / 3, -area.width() / 10, 0),
                     Qt::AlignCenter | Qt::TextWordWrap,
                     tr("Keep track of how much money and time you spend on the "
                        "Internet.\n\nVersion %1")
                         .arg(QStringLiteral(LINKTALLY_VERSION)));
}
