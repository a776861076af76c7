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

QCheckBox* checkBox(const char* name, const char* text) {
    return named(new QCheckBox(QString::fromUtf8(text)), QString::fromLatin1(name));
}

QRadioButton* radio(const QString& name, const char* text) {
    return named(new QRadioButton(QString::fromUtf8(text)), name);
}

QPushButton* button(const QString& name, const char* text) {
    return named(new QPushButton(QString::fromUtf8(text)), name);
}

QLineEdit* textBox(const QString& name, int widthInCharacters = 0) {
    auto* box = named(new QLineEdit, name);
    if (widthInCharacters > 0)
        box->setMaximumWidth(
            box->fontMetrics().horizontalAdvance(QString(widthInCharacters, u'0')) + 16);
    return box;
}

QLabel* label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

QString indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

// Room above and below, so every page keeps its controls at the top.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// A row of widgets from the left, with the rest of the row empty.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return layout;
}

} // namespace

OptionsControls OptionsControls::create(QWidget* dialog) {
    OptionsControls c;
    c.tbsOptions = named(new QTabWidget(dialog), QStringLiteral("tbsOptions"));
    for (int k = 0; k < kPageCount; ++k) {
        c.PicOptions[k] = named(new QWidget, indexed("PicOptions", k));
        const OptionsPages::Page& page = OptionsPages::kPages[k];
        c.tbsOptions->addTab(c.PicOptions[k], QString::fromUtf8(page.caption));
        c.tbsOptions->setTabToolTip(k, QString::fromUtf8(page.tooltip));
    }
    c.createMiscPage(c.PicOptions[0]);
    c.createAutoPage(c.PicOptions[1]);
    c.createPhoneChargesPage(c.PicOptions[2]);
    c.createIspChargesPage(c.PicOptions[3]);
    c.createAlarmPage(c.PicOptions[4]);
    c.createLogPage(c.PicOptions[5]);
    c.createTaskBarPage(c.PicOptions[6]);
    c.createProfilesPage(c.PicOptions[7]);

    c.cmdOK = button(QStringLiteral("cmdOK"), "OK");
    c.cmdCancel = button(QStringLiteral("cmdCancel"), "Cancel");
    c.cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(c.tbsOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c.cmdOK);
    buttons->addWidget(c.cmdCancel);
    layout->addLayout(buttons);
    return c;
}

void OptionsControls::createMiscPage(QWidget* page) {
    chkHideOnStart = checkBox("chkHideOnStart", "When the program is started.");
    chkHideOnLogon = checkBox("chkHideOnLogon", "When you logon to the internet.");
    Cur = textBox(QStringLiteral("Cur"), 6);

    auto* layout = pageLayout(page);
    layout->addWidget(label("Automatically hide to the system tray:"));
    layout->addWidget(chkHideOnStart);
    layout->addWidget(chkHideOnLogon);
    layout->addSpacing(12);
    layout->addLayout(row({label("Currency Letter:"), Cur}));
}

void OptionsControls::createAutoPage(QWidget* page) {
    chkAutoRun = checkBox("chkAutoRun", "Run Linktally when I load Windows.");
    AutoCheckbox = checkBox("AutoCheckbox", "Automatically detect connection and start timing.");
    frmAuto = named(new QGroupBox, QStringLiteral("frmAuto"));
    optStart =
        radio(QStringLiteral("optStart"), "Automatically start timing when I start to connect.");
    optFully = radio(QStringLiteral("optFully"),
                     "Automatically start timing only when I am properly connected.");
    optNT = radio(QStringLiteral("optNT"),
                  "Compatibiity mode (Use this option if you have windows NT).");

    auto* modes = new QVBoxLayout(frmAuto);
    modes->addWidget(optStart);
    modes->addWidget(optFully);
    modes->addWidget(optNT);

    auto* layout = pageLayout(page);
    layout->addWidget(chkAutoRun);
    layout->addWidget(AutoCheckbox);
    layout->addWidget(frmAuto);
}

void OptionsControls::createPhoneChargesPage(QWidget* page) {
    auto* rates = new QGridLayout;
    for (int i = 0; i < kRateCount; ++i) {
        RateName[i] = textBox(indexed("RateName", i));
        PerMin[i] = textBox(indexed("PerMin", i), 10);
        ConfigAutoSelect[i] = button(indexed("ConfigAutoSelect", i), "Edit Auto Select");
        rates->addWidget(RateName[i], i, 0);
        rates->addWidget(label("Costs"), i, 1);
        rates->addWidget(PerMin[i], i, 2);
        rates->addWidget(label("Per Minute"), i, 3);
        rates->addWidget(ConfigAutoSelect[i], i, 4);
    }
    txtMinCharge = textBox(QStringLiteral("txtMinCharge"), 10);
    txtFailCost = textBox(QStringLiteral("txtFailCost"), 10);
    chkAskBeforeChanging =
        checkBox("chkAskBeforeChanging", "Ask me before automatically changing the charge rate.");

    auto* layout = pageLayout(page);
    layout->addLayout(rates);
    layout->addSpacing(8);
    layout->addLayout(
        row({label("Minimum charge:"), txtMinCharge, label("Failed dials cost:"), txtFailCost}));
    layout->addWidget(chkAskBeforeChanging);
}

void OptionsControls::createIspChargesPage(QWidget* page) {
    frmISPcharges = named(new QGroupBox, QStringLiteral("frmISPcharges"));
    txtFreeTime = textBox(QStringLiteral("txtFreeTime"), 8);
    ChkUnlimitedTime = checkBox("ChkUnlimitedTime", "Unlimited free time");
    txtCostPerHour = textBox(QStringLiteral("txtCostPerHour"), 10);
    txtResetDay = textBox(QStringLiteral("txtResetDay"), 4);
    cmdSetFreeTimeLeft = button(QStringLiteral("cmdSetFreeTimeLeft"), "Set free time left");
    Command2 = button(QStringLiteral("Command2"), "Help");

    QLabel* freeTime = label("Free time ..................................");
    QLabel* perMonth = label("hours per month");
    QLabel* costPerHour = label("Cost Per Hour (After free time) ......");
    QLabel* resetDay = label("Reset day ..................................");
    ispLabels = {freeTime, perMonth, costPerHour, resetDay};

    auto* grid = new QGridLayout(frmISPcharges);
    grid->addWidget(freeTime, 0, 0);
    grid->addWidget(txtFreeTime, 0, 1);
    grid->addWidget(perMonth, 0, 2);
    grid->addWidget(ChkUnlimitedTime, 1, 0, 1, 3);
    grid->addWidget(costPerHour, 2, 0);
    grid->addWidget(txtCostPerHour, 2, 1);
    grid->addWidget(resetDay, 3, 0);
    grid->addWidget(txtResetDay, 3, 1);
    grid->setColumnStretch(3, 1);
    grid->addLayout(row({cmdSetFreeTimeLeft, Command2}), 4, 0, 1, 4);

    pageLayout(page)->addWidget(frmISPcharges);
}

void OptionsControls::createAlarmPage(QWidget* page) {
    chkUseAlarm = checkBox("chkUseAlarm", "Warn me when my");
    cboATotal = named(new QComboBox, QStringLiteral("cboATotal"));
    cboACostDuration = named(new QComboBox, QStringLiteral("cboACostDuration"));
    // Filled when the dialog opens, after it has been sized: room for
    // "This Session" and "Duration" from the start.
    for (QComboBox* box : {cboATotal, cboACostDuration}) {
        box->setMinimumContentsLength(box == cboATotal ? 12 : 8);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    txtAMoney = textBox(QStringLiteral("txtAMoney"), 10);
    txtATimeHours = textBox(QStringLiteral("txtATimeHours"), 5);
    txtATimeMins = textBox(QStringLiteral("txtATimeMins"), 4);
    chkISPAlarm = checkBox("chkISPAlarm", "Warn me when I run out of ISP free time");
    chkAutoDisconnect =
        checkBox("chkAutoDisconnect", "Automatically disconnect from the Internet in");
    chkAutoDisconnectTime = textBox(QStringLiteral("chkAutoDisconnectTime"), 5);

    frmAlarmTime = named(new QFrame, QStringLiteral("frmAlarmTime"));
    auto* time = new QHBoxLayout(frmAlarmTime);
    time->setContentsMargins(0, 0, 0, 0);
    time->addWidget(txtATimeHours);
    time->addWidget(label("hours"));
    time->addWidget(txtATimeMins);
    time->addWidget(label("minutes"));

    alarmLimit = new QStackedWidget;
    alarmLimit->addWidget(txtAMoney);
    alarmLimit->addWidget(frmAlarmTime);
    alarmLimit->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* layout = pageLayout(page);
    layout->addLayout(
        row({chkUseAlarm, cboATotal, label("total exceeds the "), cboACostDuration, alarmLimit}));
    layout->addSpacing(8);
    layout->addWidget(chkISPAlarm);
    layout->addLayout(row({chkAutoDisconnect, chkAutoDisconnectTime, label("seconds")}));
}

void OptionsControls::createLogPage(QWidget* page) {
    Log = checkBox("Log", "Log all Internet time.");
    chkLogFails = checkBox("chkLogFails", "Log failed dials.");
    chkLogComments = checkBox("chkLogComments", " Add comments to log file.");
    Command3 = button(QStringLiteral("Command3"), "View Log");

    auto* layout = pageLayout(page);
    layout->addWidget(Log);
    layout->addWidget(chkLogFails);
    layout->addWidget(chkLogComments);
    layout->addSpacing(8);
    layout->addLayout(row({Command3}));
}

void OptionsControls::createTaskBarPage(QWidget* page) {
    TimeOrMoney = {radio(indexed("TimeOrMoney", 0), "Time spent"),
                   radio(indexed("TimeOrMoney", 1), "Money spent")};
    ThisSesOrCum = {radio(indexed("ThisSesOrCum", 0), "This session"),
                    radio(indexed("ThisSesOrCum", 1), "Cumulative total")};
    // Two choices on one page: each pair is a group of its own.
    for (const auto& pair : {TimeOrMoney, ThisSesOrCum}) {
        auto* group = new QButtonGroup(page);
        group->addButton(pair[0]);
        group->addButton(pair[1]);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(label("In TaskBar display:"), 0, 0);
    grid->addWidget(TimeOrMoney[0], 0, 1);
    grid->addWidget(TimeOrMoney[1], 1, 1);
    grid->addWidget(label("From:"), 2, 0);
    grid->addWidget(ThisSesOrCum[0], 2, 1);
    grid->addWidget(ThisSesOrCum[1], 3, 1);
    grid->setColumnStretch(2, 1);
    pageLayout(page)->addLayout(grid);
}

void OptionsControls::createProfilesPage(QWidget* page) {
    lstProfiles = named(new QListWidget, QStringLiteral("lstProfiles"));
    Command4 = button(QStringLiteral("Command4"), "New Profile");
    Command5 = button(QStringLiteral("Command5"), "Delete Profile");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(lstProfiles);
    layout->addLayout(buttons);
}
