// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowControls.h"

#include "ElidingLabel.h"
#include "WidgetNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The drop-down grows with the longest charge rate name up to this share of
// the screen's width; a longer name is shown whole in its list and tooltip.
constexpr int kRateBoxScreenShare = 2;
constexpr int kRateBoxScreenParts = 3;

// Every value frame gets a grid in which only column 1 stretches, so captions keep their natural
// width and values take whatever width the frame gains.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption) {
    auto* box = WidgetNames::named(new QGroupBox(caption, parent), name);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    return box;
}

// The cast holds only for group boxes built by frame(), whose layout is always a QGridLayout; the
// buttons frame is never passed here.
QGridLayout* gridOf(QGroupBox* frame) {
    return static_cast<QGridLayout*>(frame->layout());
}

// Captions are shown as plain text, so a translated caption is never taken as markup.
QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* shown = WidgetNames::label(name, text, parent);
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    return WidgetNames::named(new QPushButton(text, parent), name);
}

// A caption and its value on one row of the frame's grid. Values show
// profile names and currency symbols the user typed (never as markup) and
// amounts of any size: one too long for its room is shortened, whole in its
// tooltip.
QLabel* row(QGroupBox* frame, int rowIndex, const char* captionName, const QString& captionText,
            const char* valueName, const char* value) {
    auto* shown = WidgetNames::named(new ElidingLabel(frame), valueName);
    shown->setText(QString::fromUtf8(value));
    gridOf(frame)->addWidget(caption(frame, captionName, captionText), rowIndex, 0);
    gridOf(frame)->addWidget(shown, rowIndex, 1);
    return shown;
}

// The frame's Reset (or other) button at its bottom left, below the rows.
QPushButton* bottomButton(QGroupBox* frame, int rowIndex, const char* name, const QString& text) {
    QPushButton* shown = button(frame, name, text);
    // The empty row below the values takes all extra height, so the rows stay at the top and the
    // button sinks to the bottom; the two totals frames side by side, with two and three rows,
    // thus have their Reset buttons on one line.
    gridOf(frame)->setRowStretch(rowIndex, 1);
    // The button spans both columns but keeps its own width at the left edge.
    gridOf(frame)->addWidget(shown, rowIndex + 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    return shown;
}

QComboBox* rateDropDown(QGroupBox* frame) {
    auto* box = WidgetNames::named(new QComboBox(frame), "Rate");
    // The box widens to its longest item, limited by the maximum set below; without a screen there
    // is no limit.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Multiplying before dividing keeps integer precision: a screen 1920 pixels wide gives 1920 *
    // 2 / 3 = 1280 pixels at most.
    if (const QScreen* shownOn = box->screen())
        box->setMaximumWidth(shownOn->availableGeometry().width() * kRateBoxScreenShare /
                             kRateBoxScreenParts);
    // Whatever the box shows, even a name cut short by the maximum width, is repeated whole in its
    // tooltip.
    QObject::connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    return box;
}

// The full-width frames' values start at one line, as in the design.
void alignValues(const QList<QGroupBox*>& frames) {
    // Finds the widest caption sizeHint across column 0 of every frame given; empty cells give
    // null items and a Reset button spanning column 0 is not a QLabel, so neither counts.
    int widest = 0;
    for (QGroupBox* frame : frames)
        for (int row = 0; row < gridOf(frame)->rowCount(); ++row)
            if (auto* caption =
                    qobject_cast<QLabel*>(gridOf(frame)->itemAtPosition(row, 0)
                                              ? gridOf(frame)->itemAtPosition(row, 0)->widget()
                                              : nullptr))
                widest = qMax(widest, caption->sizeHint().width());
    // Giving column 0 the same minimum width in each frame makes their value columns start at one
    // x position; it must run after every row is added.
    for (QGroupBox* frame : frames)
        gridOf(frame)->setColumnMinimumWidth(0, widest);
}

} // namespace

MainWindowControls MainWindowControls::create(QWidget* w) {
    MainWindowControls c;
    // The layout is installed on the window itself, so the window must not have a layout yet; each
    // control is parented to its frame, which the window owns.
    auto* window = new QVBoxLayout(w);
    auto* totals = new QHBoxLayout;
    window->addLayout(totals);

    c.sessionFrame = frame(w, "Frame1", tr("This session"));
    c.sessionTimeLabel = row(c.sessionFrame, 0, "Label1", tr("Time:"), "Time", "00:00:00");
    c.sessionMoneyLabel = row(c.sessionFrame, 1, "Label2", tr("Money:"), "Money", "00.00");
    c.sessionResetButton = bottomButton(c.sessionFrame, 2, "Command2", tr("Reset"));
    // Equal stretch factors give the two totals frames equal widths.
    totals->addWidget(c.sessionFrame, 1);

    c.totalFrame = frame(w, "Frame2", tr("Cumulative total"));
    c.totalTimeLabel = row(c.totalFrame, 0, "Label6", tr("Time:"), "CTime", "00:00:00");
    c.totalMoneyLabel = row(c.totalFrame, 1, "Label7", tr("Money:"), "CMoney", "00.00");
    c.lastResetLabel =
        row(c.totalFrame, 2, "Label10", tr("Last reset:"), "LastResetLabel", "11/11/11");
    c.totalResetButton = bottomButton(c.totalFrame, 3, "Command3", tr("Reset"));
    totals->addWidget(c.totalFrame, 1);

    c.phoneChargesFrame = frame(w, "Frame3", tr("Phone charges"));
    gridOf(c.phoneChargesFrame)
        ->addWidget(caption(c.phoneChargesFrame, "Label4", tr("Charge rate:")), 0, 0);
    c.rateBox = rateDropDown(c.phoneChargesFrame);
    gridOf(c.phoneChargesFrame)->addWidget(c.rateBox, 0, 1);
    c.costPerMinuteLabel =
        row(c.phoneChargesFrame, 1, "Label3", tr("Cost per minute:"), "Cost", "00.00");
    window->addWidget(c.phoneChargesFrame);

    c.ispChargesFrame = frame(w, "Frame4", tr("ISP charges"));
    c.freeTimeLeftLabel =
        row(c.ispChargesFrame, 0, "Label5", tr("Free time left:"), "lblFreeTimeLeft", "Unlimited");
    c.ispCostPerHourLabel =
        row(c.ispChargesFrame, 1, "Label8", tr("Cost per hour:"), "LblISPCostPerHour", "01.00");
    window->addWidget(c.ispChargesFrame);

    // Shown only with several profiles (set by the load).
    c.profileFrame = frame(w, "frameProfile", tr("Profile"));
    c.currentProfileLabel =
        row(c.profileFrame, 0, "Label9", tr("Current Profile:"), "lblCurrentProfile", "Default");
    c.changeProfileButton =
        bottomButton(c.profileFrame, 1, "cmdChangeProfile", tr("Change Profile"));
    window->addWidget(c.profileFrame);

    // Built without frame(), so it has no caption and no stretching value column.
    c.buttonsFrame = WidgetNames::named(new QGroupBox(w), "frameButtons");
    auto* buttons = new QGridLayout(c.buttonsFrame);
    c.startStopButton = button(c.buttonsFrame, "StartStop", tr("Start"));
    c.viewLogButton = button(c.buttonsFrame, "cmdTallyscope", tr("View Log"));
    c.optionsButton = button(c.buttonsFrame, "cmdOptions", tr("Options"));
    c.aboutButton = button(c.buttonsFrame, "Command5", tr("About"));
    c.calculatorButton = button(c.buttonsFrame, "Command6", tr("Calculator"));
    c.hideButton = button(c.buttonsFrame, "hide", tr("Hide"));
    c.helpButton = button(c.buttonsFrame, "help", tr("Help"));
    const QList<QPushButton*> inOrder = {c.startStopButton, c.viewLogButton,    c.optionsButton,
                                         c.aboutButton,     c.calculatorButton, c.hideButton,
                                         c.helpButton};
    constexpr int kColumns = 4;
    // Seven buttons in four columns: Start, View Log, Options and About fill row 0; Calculator,
    // Hide and Help (indexes 4 to 6) go to row 1, columns 0 to 2.
    for (int i = 0; i < inOrder.size(); ++i)
        buttons->addWidget(inOrder.at(i), i / kColumns, i % kColumns);
    // Equal stretch in all four columns gives every button the same width, even the empty cell's
    // column.
    for (int column = 0; column < kColumns; ++column)
        buttons->setColumnStretch(column, 1);
    window->addWidget(c.buttonsFrame);
    // Extra window height collects below the buttons instead of spreading the frames apart.
    window->addStretch();
    alignValues({c.phoneChargesFrame, c.ispChargesFrame, c.profileFrame});
    return c;
}
