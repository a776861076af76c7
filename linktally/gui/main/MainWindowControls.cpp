#include "MainWindowControls.h"

#include "Twips.h"
#include "WidgetNames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kLabelWidth = 1500;
constexpr int kValueLeft = 1860;
constexpr int kRowHeight = 255;
constexpr int kButtonHeight = 375;

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
    WidgetNames::named(widget, name)
        ->setGeometry(Twips::toPixels(left, top, width, height, widget));
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, int height) {
    return place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    auto* shown = new QLabel(QString::fromUtf8(text), parent);
    // Labels show profile names and currency symbols the user typed: never as markup.
    shown->setTextFormat(Qt::PlainText);
    return place(shown, name, left, top, width, kRowHeight);
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width) {
    return place(new QPushButton(QString::fromUtf8(text), parent), name, left, top, width,
                 kButtonHeight);
}

// A caption label and its value label on one row.
QLabel* row(QWidget* parent, const char* captionName, const char* caption, const char* valueName,
            const char* value, int top, int valueLeft, int valueWidth) {
    label(parent, captionName, caption, 120, top, valueLeft - 180);
    return label(parent, valueName, value, valueLeft, top, valueWidth);
}

} // namespace

MainWindowControls MainWindowControls::create(QWidget* w) {
    MainWindowControls c;
    const int half = 2520;
    const int full = kWidthTwips - 240;

    c.sessionFrame = frame(w, "Frame1", "This session", 120, 60, half, 1575);
    c.sessionTimeLabel =
        row(c.sessionFrame, "Label1", "Time:", "Time", "00:00:00", 300, 1140, 1260);
    c.sessionMoneyLabel =
        row(c.sessionFrame, "Label2", "Money:", "Money", "00.00", 600, 1140, 1260);
    c.sessionResetButton = button(c.sessionFrame, "Command2", "Reset", 120, 1110, 1095);

    c.totalFrame = frame(w, "Frame2", "Cumulative total", 120 + half + 120, 60, half, 1575);
    c.totalTimeLabel = row(c.totalFrame, "Label6", "Time:", "CTime", "00:00:00", 300, 1140, 1260);
    c.totalMoneyLabel = row(c.totalFrame, "Label7", "Money:", "CMoney", "00.00", 570, 1140, 1260);
    c.lastResetLabel =
        row(c.totalFrame, "Label10", "Last reset:", "LastResetLabel", "11/11/11", 840, 1140, 1260);
    c.totalResetButton = button(c.totalFrame, "Command3", "Reset", 120, 1110, 1095);

    c.phoneChargesFrame = frame(w, "Frame3", "Phone charges", 120, 1740, full, 1215);
    label(c.phoneChargesFrame, "Label4", "Charge rate:", 120, 360, kLabelWidth);
    c.rateBox = place(new QComboBox(c.phoneChargesFrame), "Rate", kValueLeft, 300,
                      full - kValueLeft - 120, kButtonHeight);
    c.costPerMinuteLabel = row(c.phoneChargesFrame, "Label3", "Cost per minute:", "Cost", "00.00",
                               780, kValueLeft, 1500);

    c.ispChargesFrame = frame(w, "Frame4", "ISP charges", 120, 3060, full, 1035);
    c.freeTimeLeftLabel = row(c.ispChargesFrame, "Label5", "Free time left:", "lblFreeTimeLeft",
                              "Unlimited", 300, kValueLeft, 1500);
    c.ispCostPerHourLabel = row(c.ispChargesFrame, "Label8", "Cost per hour:", "LblISPCostPerHour",
                                "01.00", 630, kValueLeft, 1500);

    c.profileFrame = frame(w, "frameProfile", "Profile", 120, kProfileFrameTop, full, 1215);
    c.currentProfileLabel = row(c.profileFrame, "Label9", "Current Profile:", "lblCurrentProfile",
                                "Default", 300, kValueLeft, full - kValueLeft - 120);
    c.changeProfileButton =
        button(c.profileFrame, "cmdChangeProfile", "Change Profile", 120, 660, 1700);

    // Its top depends on the number of profiles (set by the load).
    c.buttonsFrame = frame(w, "frameButtons", "", 120, 4560, full, 1140);
    const int step = full / 4;
    const int width = step - 120;
    c.startStopButton = button(c.buttonsFrame, "StartStop", "Start", 60, 150, width);
    c.viewLogButton = button(c.buttonsFrame, "cmdTallyscope", "View Log", 60 + step, 150, width);
    c.optionsButton = button(c.buttonsFrame, "cmdOptions", "Options", 60 + 2 * step, 150, width);
    c.aboutButton = button(c.buttonsFrame, "Command5", "About", 60 + 3 * step, 150, width);
    c.calculatorButton = button(c.buttonsFrame, "Command6", "Calculator", 60, 630, width);
    c.hideButton = button(c.buttonsFrame, "hide", "Hide", 60 + step, 630, width);
    c.helpButton = button(c.buttonsFrame, "help", "Help", 60 + 2 * step, 630, width);
    return c;
}
