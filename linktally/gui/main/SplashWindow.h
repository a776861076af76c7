// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The logo window shown while the program starts.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Moves the window up to leave room for the profile chooser below it:
    // the new top is the old top - half the chooser's height (in pixels) -
    // half the logo's height + 200 twips.
    void makeRoomForChooser(int chooserHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
};
