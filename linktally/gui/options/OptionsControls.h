#pragma once

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

// The controls of the options dialog, named as the rest of the program (and
// its tests) know them. Controls that come in rows carry their index after
// the name: RateName0 to RateName4, TimeOrMoney0 and TimeOrMoney1, the
// pages PicOptions0 to PicOptions7.
struct OptionsControls {
    static constexpr int kPageCount = 8;
    static constexpr int kRateCount = 5;

    QTabWidget* tbsOptions = nullptr;
    std::array<QWidget*, kPageCount> PicOptions{};

    // Misc
    QCheckBox* chkHideOnStart = nullptr;
    QCheckBox* chkHideOnLogon = nullptr;
    QLineEdit* Cur = nullptr;

    // Auto
    QCheckBox* chkAutoRun = nullptr;
    QCheckBox* AutoCheckbox = nullptr;
    QGroupBox* frmAuto = nullptr;
    QRadioButton* optStart = nullptr;
    QRadioButton* optFully = nullptr;
    QRadioButton* optNT = nullptr;

    // Phone Charges
    std::array<QLineEdit*, kRateCount> RateName{};
    std::array<QLineEdit*, kRateCount> PerMin{};
    std::array<QPushButton*, kRateCount> ConfigAutoSelect{};
    QLineEdit* txtMinCharge = nullptr;
    QLineEdit* txtFailCost = nullptr;
    QCheckBox* chkAskBeforeChanging = nullptr;

    // ISP charges
    QGroupBox* frmISPcharges = nullptr;
    QList<QLabel*> ispLabels; // the labels that follow ISPEnable
    QLineEdit* txtFreeTime = nullptr;
    QCheckBox* ChkUnlimitedTime = nullptr;
    QLineEdit* txtCostPerHour = nullptr;
    QLineEdit* txtResetDay = nullptr;
    QPushButton* cmdSetFreeTimeLeft = nullptr;
    QPushButton* Command2 = nullptr; // Help

    // Alarm
    QCheckBox* chkUseAlarm = nullptr;
    QComboBox* cboATotal = nullptr;
    QComboBox* cboACostDuration = nullptr;
    QStackedWidget* alarmLimit = nullptr; // txtAMoney and frmAlarmTime in one place
    QLineEdit* txtAMoney = nullptr;
    QFrame* frmAlarmTime = nullptr;
    QLineEdit* txtATimeHours = nullptr;
    QLineEdit* txtATimeMins = nullptr;
    QCheckBox* chkISPAlarm = nullptr;
    QCheckBox* chkAutoDisconnect = nullptr;
    QLineEdit* chkAutoDisconnectTime = nullptr;

    // Log
    QCheckBox* Log = nullptr;
    QCheckBox* chkLogFails = nullptr;
    QCheckBox* chkLogComments = nullptr;
    QPushButton* Command3 = nullptr; // View Log

    // TaskBar
    std::array<QRadioButton*, 2> TimeOrMoney{};
    std::array<QRadioButton*, 2> ThisSesOrCum{};

    // Profiles
    QListWidget* lstProfiles = nullptr;
    QPushButton* Command4 = nullptr; // New Profile
    QPushButton* Command5 = nullptr; // Delete Profile

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static OptionsControls create(QWidget* dialog);

private:
    void createMiscPage(QWidget* page);
    void createAutoPage(QWidget* page);
    void createPhoneChargesPage(QWidget* page);
    void createIspChargesPage(QWidget* page);
    void createAlarmPage(QWidget* page);
    void createLogPage(QWidget* page);
    void createTaskBarPage(QWidget* page);
    void createProfilesPage(QWidget* page);
};
