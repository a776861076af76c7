// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The controls of the main window, laid out in the window's layout in the
// order of the design (the two totals side by side, then the charges, the
// profile and the buttons) and named as the rest of the program (and its
// tests) know them. Texts are the design-time texts shown until the load
// and the first tick fill them.
struct MainWindowControls {
    Q_DECLARE_TR_FUNCTIONS(MainWindowControls)

public:
    QGroupBox* sessionFrame = nullptr; // This session
    QLabel* sessionTimeLabel = nullptr;
    QLabel* sessionMoneyLabel = nullptr;
    QPushButton* sessionResetButton = nullptr;

    QGroupBox* totalFrame = nullptr; // Cumulative total
    QLabel* totalTimeLabel = nullptr;
    QLabel* totalMoneyLabel = nullptr;
    QLabel* lastResetLabel = nullptr;
    QPushButton* totalResetButton = nullptr;

    QGroupBox* phoneChargesFrame = nullptr; // Phone charges
    QComboBox* rateBox = nullptr;
    QLabel* costPerMinuteLabel = nullptr;

    QGroupBox* ispChargesFrame = nullptr; // ISP charges
    QLabel* freeTimeLeftLabel = nullptr;
    QLabel* ispCostPerHourLabel = nullptr;

    QGroupBox* profileFrame = nullptr;
    QLabel* currentProfileLabel = nullptr;
    QPushButton* changeProfileButton = nullptr;

    QGroupBox* buttonsFrame = nullptr;
    QPushButton* startStopButton = nullptr;
    QPushButton* viewLogButton = nullptr;
    QPushButton* optionsButton = nullptr;
    QPushButton* aboutButton = nullptr;
    QPushButton* calculatorButton = nullptr;
    QPushButton* hideButton = nullptr;
    QPushButton* helpButton = nullptr;

    static MainWindowControls create(QWidget* window);
};
