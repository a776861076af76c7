// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsControls.h"

#include "WidgetNames.h"

#include "OptionsPages.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using WidgetNames::named;

// Unlike the other helpers, the name comes as a C string and is read as Latin-1; the names passed
// here are plain ASCII literals.
QCheckBox* checkBox(const char* name, const QString& text) {
    return named(new QCheckBox(text), QString::fromLatin1(name));
}

QRadioButton* radio(const QString& name, const QString& text) {
    return named(new QRadioButton(text), name);
}

QPushButton* button(const QString& name, const QString& text) {
    return named(new QPushButton(text), name);
}

// A positive width caps the box at that many '0' digits plus frame, e.g. textBox("Cur", 6) is at
// most as wide as "000000"; zero, the default, leaves the width free, as for the rate names.
QLineEdit* textBox(const QString& name, int widthInCharacters = 0) {
    auto* box = named(new QLineEdit, name);
    if (widthInCharacters > 0)
        box->setMaximumWidth(OptionsControls::boxWidthFor(box, QString(widthInCharacters, u'0')));
    return box;
}

// Labels get no object name, so unlike the other controls they can't be found by name.
QLabel* label(const QString& text) {
    return new QLabel(text);
}

// Appends the index in decimal: indexed("RateName", 3) gives "RateName3".
QString indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

// Room above and below, so every page keeps its controls at the top.
QVBoxLayout* pageLayout(QWidget* page) {
    // Passing the page to the constructor installs the layout on it, so callers only add to what
    // is returned.
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// A row of widgets from the left, with the rest of the row empty.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    // The layout has no parent; the caller must add it to another layout, which then owns it.
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    // The trailing stretch takes the spare width, so the widgets keep their natural size at the
    // left.
    layout->addStretch();
    return layout;
}

} // namespace

int OptionsControls::boxWidthFor(const QLineEdit* box, const QString& text) {
    // A fixed 16 pixels for frame and margins is added to the measured text: if "000000" measures
    // 42 pixels, the box is 58 wide. The box's current font is used, so a font set after this call
    // is not taken into account.
    constexpr int kFrameAndMargins = 16;
    return box->fontMetrics().horizontalAdvance(text) + kFrameAndMargins;
}

// The struct is returned by value and only holds pointers; the widgets belong to the dialog
// through Qt's parent chain, so a copy refers to the same controls.
OptionsControls OptionsControls::create(QWidget* dialog) {
    OptionsControls c;
    c.pageTabs = named(new QTabWidget(dialog), QStringLiteral("tbsOptions"));
    // addTab appends, so tab k holds pages[k], which is what setTabToolTip(k, ...) relies on;
    // captions and tooltips come from OptionsPages::kPages at the same index.
    for (int k = 0; k < kPageCount; ++k) {
        c.pages[k] = named(new QWidget, indexed("PicOptions", k));
        const OptionsPages::Page& page = OptionsPages::kPages[k];
        c.pageTabs->addTab(c.pages[k], OptionsPages::shown(page.caption));
        c.pageTabs->setTabToolTip(k, OptionsPages::shown(page.tooltip));
    }
    // The index handed to each builder decides which tab it fills, so it must agree with the
    // caption at that place in OptionsPages::kPages.
    c.createMiscPage(c.pages[0]);
    c.createAutoPage(c.pages[1]);
    c.createPhoneChargesPage(c.pages[2]);
    c.createIspChargesPage(c.pages[3]);
    c.createAlarmPage(c.pages[4]);
    c.createLogPage(c.pages[5]);
    c.createTaskBarPage(c.pages[6]);
    c.createProfilesPage(c.pages[7]);

    c.okButton = button(QStringLiteral("cmdOK"), tr("OK"));
    c.cancelButton = button(QStringLiteral("cmdCancel"), tr("Cancel"));
    // As the default button, OK is the one that Enter presses.
    c.okButton->setDefault(true);

    // The tab widget already has the dialog as parent; this layout only places it above the button
    // row.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(c.pageTabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c.okButton);
    buttons->addWidget(c.cancelButton);
    layout->addLayout(buttons);
    return c;
}

void OptionsControls::createMiscPage(QWidget* page) {
    hideOnStartCheck = checkBox("chkHideOnStart", tr("When the program is started."));
    hideOnLogonCheck = checkBox("chkHideOnLogon", tr("When you connect to the internet."));
    currencySymbolEdit = textBox(QStringLiteral("Cur"), 6);

    auto* layout = pageLayout(page);
    layout->addWidget(label(tr("Automatically hide to the system tray:")));
    layout->addWidget(hideOnStartCheck);
    layout->addWidget(hideOnLogonCheck);
    // A gap separates the hide options from the currency row.
    layout->addSpacing(12);
    layout->addLayout(row({label(tr("Currency Letter:")), currencySymbolEdit}));
}

void OptionsControls::createAutoPage(QWidget* page) {
    startWithDesktopCheck = checkBox("chkAutoRun", tr("Start Linktally when I log in."));
    autoDetectCheck =
        checkBox("AutoCheckbox", tr("Automatically detect connection and start timing."));
    // After the modes layout is set on it, the three radios are children of this group box;
    // sharing a parent makes them exclusive among themselves.
    detectionModeGroup = named(new QGroupBox, QStringLiteral("frmAuto"));
    timeFromDialRadio = radio(QStringLiteral("optStart"),
                              tr("Automatically start timing when I start to connect."));
    timeWhenConnectedRadio =
        radio(QStringLiteral("optFully"),
              tr("Automatically start timing only when I am properly connected."));
    compatibilityModeRadio =
        radio(QStringLiteral("optNT"),
              tr("Compatibility mode: time from the dial on, and log no failed dials."));

    auto* modes = new QVBoxLayout(detectionModeGroup);
    modes->addWidget(timeFromDialRadio);
    modes->addWidget(timeWhenConnectedRadio);
    modes->addWidget(compatibilityModeRadio);

    auto* layout = pageLayout(page);
    layout->addWidget(startWithDesktopCheck);
    layout->addWidget(autoDetectCheck);
    layout->addWidget(detectionModeGroup);
}

void OptionsControls::createPhoneChargesPage(QWidget* page) {
    auto* rates = new QGridLayout;
    // Row i holds RateName i, PerMin i and ConfigAutoSelect i in columns 0, 2 and 4, with the
    // "Costs" and "Per Minute" labels between; e.g. row 4 holds RateName4 and PerMin4.
    for (int i = 0; i < kRateCount; ++i) {
        rateNameEdits[i] = textBox(indexed("RateName", i));
        ratePerMinuteEdits[i] = textBox(indexed("PerMin", i), 10);
        editAutoSelectButtons[i] = button(indexed("ConfigAutoSelect", i), tr("Edit Auto Select"));
        rates->addWidget(rateNameEdits[i], i, 0);
        rates->addWidget(label(tr("Costs")), i, 1);
        rates->addWidget(ratePerMinuteEdits[i], i, 2);
        rates->addWidget(label(tr("Per Minute")), i, 3);
        rates->addWidget(editAutoSelectButtons[i], i, 4);
    }
    minChargeEdit = textBox(QStringLiteral("txtMinCharge"), 10);
    failedDialCostEdit = textBox(QStringLiteral("txtFailCost"), 10);
    askBeforeRateChangeCheck = checkBox(
        "chkAskBeforeChanging", tr("Ask me before automatically changing the charge rate."));

    auto* layout = pageLayout(page);
    layout->addLayout(rates);
    layout->addSpacing(8);
    layout->addLayout(row({label(tr("Minimum charge:")), minChargeEdit,
                           label(tr("Failed dials cost:")), failedDialCostEdit}));
    layout->addWidget(askBeforeRateChangeCheck);
}

void OptionsControls::createIspChargesPage(QWidget* page) {
    ispChargesGroup = named(new QGroupBox, QStringLiteral("frmISPcharges"));
    freeTimeEdit = textBox(QStringLiteral("txtFreeTime"), 8);
    unlimitedTimeCheck = checkBox("ChkUnlimitedTime", tr("Unlimited free time"));
    costPerHourEdit = textBox(QStringLiteral("txtCostPerHour"), 10);
    resetDayEdit = textBox(QStringLiteral("txtResetDay"), 4);
    setFreeTimeLeftButton = button(QStringLiteral("cmdSetFreeTimeLeft"), tr("Set free time left"));
    helpButton = button(QStringLiteral("Command2"), tr("Help"));

    QLabel* freeTime = label(tr("Free time .................................."));
    QLabel* perMonth = label(tr("hours per month"));
    QLabel* costPerHour = label(tr("Cost Per Hour (After free time) ......"));
    QLabel* resetDay = label(tr("Reset day .................................."));
    // Only these four labels are collected; the check box and buttons in the group are not part of
    // the list.
    ispLabels = {freeTime, perMonth, costPerHour, resetDay};

    auto* grid = new QGridLayout(ispChargesGroup);
    grid->addWidget(freeTime, 0, 0);
    grid->addWidget(freeTimeEdit, 0, 1);
    grid->addWidget(perMonth, 0, 2);
    // The unlimited check spans three columns of row 1, so its longer text doesn't widen column 0.
    grid->addWidget(unlimitedTimeCheck, 1, 0, 1, 3);
    grid->addWidget(costPerHour, 2, 0);
    grid->addWidget(costPerHourEdit, 2, 1);
    grid->addWidget(resetDay, 3, 0);
    grid->addWidget(resetDayEdit, 3, 1);
    // Column 3 stays empty and takes the spare width, keeping columns 0 to 2 at the left.
    grid->setColumnStretch(3, 1);
    // The button row sits below the fields and spans all four columns.
    grid->addLayout(row({setFreeTimeLeftButton, helpButton}), 4, 0, 1, 4);

    pageLayout(page)->addWidget(ispChargesGroup);
}

void OptionsControls::createAlarmPage(QWidget* page) {
    useAlarmCheck = checkBox("chkUseAlarm", tr("Warn me when my"));
    alarmTotalCombo = named(new QComboBox, QStringLiteral("cboATotal"));
    alarmKindCombo = named(new QComboBox, QStringLiteral("cboACostDuration"));
    // Filled when the dialog opens, after it has been sized: room for
    // "This Session" and "Duration" from the start.
    for (QComboBox* box : {alarmTotalCombo, alarmKindCombo}) {
        box->setMinimumContentsLength(box == alarmTotalCombo ? 12 : 8);
        // With this policy the size hint comes from the minimum contents length rather than the
        // items, so filling the boxes later doesn't change their width.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    alarmMoneyEdit = textBox(QStringLiteral("txtAMoney"), 10);
    alarmHoursEdit = textBox(QStringLiteral("txtATimeHours"), 5);
    alarmMinutesEdit = textBox(QStringLiteral("txtATimeMins"), 4);
    ispAlarmCheck = checkBox("chkISPAlarm", tr("Warn me when I run out of ISP free time"));
    autoDisconnectCheck =
        checkBox("chkAutoDisconnect", tr("Automatically disconnect from the Internet in"));
    autoDisconnectSecondsEdit = textBox(QStringLiteral("chkAutoDisconnectTime"), 5);

    alarmTimeFrame = named(new QFrame, QStringLiteral("frmAlarmTime"));
    auto* time = new QHBoxLayout(alarmTimeFrame);
    // No margins, so the hours and minutes line up with the money edit, which shares the same
    // place in the stack.
    time->setContentsMargins(0, 0, 0, 0);
    time->addWidget(alarmHoursEdit);
    time->addWidget(label(tr("hours")));
    time->addWidget(alarmMinutesEdit);
    time->addWidget(label(tr("minutes")));

    // Page 0 holds the money edit and page 1 the time frame, the same places as kAlarmOnCost and
    // kAlarmOnDuration.
    alarmLimit = new QStackedWidget;
    alarmLimit->addWidget(alarmMoneyEdit);
    alarmLimit->addWidget(alarmTimeFrame);
    // A stacked widget's size hint covers its largest page, and Maximum keeps it from growing past
    // that, so the row keeps one width whichever page is shown.
    alarmLimit->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* layout = pageLayout(page);
    // The alarm controls form one sentence read left to right: check box, total, text, kind, then
    // the limit.
    layout->addLayout(row({useAlarmCheck, alarmTotalCombo, label(tr("total exceeds the ")),
                           alarmKindCombo, alarmLimit}));
    layout->addSpacing(8);
    layout->addWidget(ispAlarmCheck);
    // The seconds box sits between the check box and its unit label on one row.
    layout->addLayout(row({autoDisconnectCheck, autoDisconnectSecondsEdit, label(tr("seconds"))}));
}

void OptionsControls::createLogPage(QWidget* page) {
    logCheck = checkBox("Log", tr("Log all Internet time."));
    logFailedDialsCheck = checkBox("chkLogFails", tr("Log failed dials."));
    logCommentsCheck = checkBox("chkLogComments", tr(" Add comments to log file."));
    viewLogButton = button(QStringLiteral("Command3"), tr("View Log"));

    auto* layout = pageLayout(page);
    layout->addWidget(logCheck);
    layout->addWidget(logFailedDialsCheck);
    layout->addWidget(logCommentsCheck);
    layout->addSpacing(8);
    // The button goes into a row so it keeps its natural width instead of filling the page's
    // width.
    layout->addLayout(row({viewLogButton}));
}

void OptionsControls::createTaskBarPage(QWidget* page) {
    // The radios are named TimeOrMoney0/1 and ThisSesOrCum0/1, index 0 being the first choice of
    // each pair.
    taskBarShowsRadios = {radio(indexed("TimeOrMoney", 0), tr("Time spent")),
                          radio(indexed("TimeOrMoney", 1), tr("Money spent"))};
    taskBarFromRadios = {radio(indexed("ThisSesOrCum", 0), tr("This session")),
                         radio(indexed("ThisSesOrCum", 1), tr("Cumulative total"))};
    // Two choices on one page: each pair is a group of its own.
    for (const auto& pair : {taskBarShowsRadios, taskBarFromRadios}) {
        // All four radios end up under one parent, where Qt would make them a single exclusive
        // set; an exclusive QButtonGroup per pair overrides that. The groups are owned by the page
        // and go with it.
        auto* group = new QButtonGroup(page);
        group->addButton(pair[0]);
        group->addButton(pair[1]);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(label(tr("In TaskBar display:")), 0, 0);
    grid->addWidget(taskBarShowsRadios[0], 0, 1);
    grid->addWidget(taskBarShowsRadios[1], 1, 1);
    grid->addWidget(label(tr("From:")), 2, 0);
    grid->addWidget(taskBarFromRadios[0], 2, 1);
    grid->addWidget(taskBarFromRadios[1], 3, 1);
    // The empty column 2 takes the spare width, keeping the labels and radios at the left.
    grid->setColumnStretch(2, 1);
    pageLayout(page)->addLayout(grid);
}

void OptionsControls::createProfilesPage(QWidget* page) {
    // This page does not use pageLayout: the list sits beside the button column and takes the
    // page's full height.
    profileList = named(new QListWidget, QStringLiteral("lstProfiles"));
    newProfileButton = button(QStringLiteral("Command4"), tr("New Profile"));
    deleteProfileButton = button(QStringLiteral("Command5"), tr("Delete Profile"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(newProfileButton);
    buttons->addWidget(deleteProfileButton);
    // The stretch under the buttons keeps them at the top of their column.
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(profileList);
    layout->addLayout(buttons);
}
