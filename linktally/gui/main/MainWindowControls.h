#pragma once

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The controls of the main window, placed in twips and named as the rest of
// the program (and its tests) know them. Texts are the design-time texts
// shown until the load and the first tick fill them.
struct MainWindowControls {
    static constexpr int kWidthTwips = 5400;
    static constexpr int kProfileFrameTop = 4200;

    QGroupBox* Frame1 = nullptr; // This session
    QLabel* Time = nullptr;
    QLabel* Money = nullptr;
    QPushButton* Command2 = nullptr;

    QGroupBox* Frame2 = nullptr; // Cumulative total
    QLabel* CTime = nullptr;
    QLabel* CMoney = nullptr;
    QLabel* LastResetLabel = nullptr;
    QPushButton* Command3 = nullptr;

    QGroupBox* Frame3 = nullptr; // Phone charges
    QComboBox* Rate = nullptr;
    QLabel* Cost = nullptr;

    QGroupBox* Frame4 = nullptr; // ISP charges
    QLabel* lblFreeTimeLeft = nullptr;
    QLabel* LblISPCostPerHour = nullptr;

    QGroupBox* frameProfile = nullptr;
    QLabel* lblCurrentProfile = nullptr;
    QPushButton* cmdChangeProfile = nullptr;

    QGroupBox* frameButtons = nullptr;
    QPushButton* StartStop = nullptr;
    QPushButton* cmdTallyscope = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* hide = nullptr;
    QPushButton* help = nullptr;

    static MainWindowControls create(QWidget* window);
};
