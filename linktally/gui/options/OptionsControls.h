// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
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

// The controls of the options dialog. Each carries its design name as its
// objectName, which the program's tests find it by (docs/DESIGN-NAMES.md);
// controls that come in rows carry their index after the name: RateName0 to
// RateName4, TimeOrMoney0 and TimeOrMoney1, the pages PicOptions0 to
// PicOptions7.
struct OptionsControls {
    Q_DECLARE_TR_FUNCTIONS(OptionsControls)

public:
    static constexpr int kPageCount = 8;
    static constexpr int kRateCount = 5;
    // The items of the alarm's two drop-downs, by place.
    static constexpr int kAlarmOnThisSession = 0;
    static constexpr int kAlarmOnCumulative = 1;
    static constexpr int kAlarmOnCost = 0;
    static constexpr int kAlarmOnDuration = 1;

    QTabWidget* pageTabs = nullptr;
    std::array<QWidget*, kPageCount> pages{};

    // Misc
    QCheckBox* hideOnStartCheck = nullptr;
    QCheckBox* hideOnLogonCheck = nullptr;
    QLineEdit* currencySymbolEdit = nullptr;

    // Auto
    QCheckBox* startWithDesktopCheck = nullptr;
    QCheckBox* autoDetectCheck = nullptr;
    QGroupBox* detectionModeGroup = nullptr;
    QRadioButton* timeFromDialRadio = nullptr;
    QRadioButton* timeWhenConnectedRadio = nullptr;
    QRadioButton* compatibilityModeRadio = nullptr;

    // Phone Charges
    std::array<QLineEdit*, kRateCount> rateNameEdits{};
    std::array<QLineEdit*, kRateCount> ratePerMinuteEdits{};
    std::array<QPushButton*, kRateCount> editAutoSelectButtons{};
    QLineEdit* minChargeEdit = nullptr;
    QLineEdit* failedDialCostEdit = nullptr;
    QCheckBox* askBeforeRateChangeCheck = nullptr;

    // ISP charges
    QGroupBox* ispChargesGroup = nullptr;
    QList<QLabel*> ispLabels; // the labels that follow setIspChargesEnabled
    QLineEdit* freeTimeEdit = nullptr;
    QCheckBox* unlimitedTimeCheck = nullptr;
    QLineEdit* costPerHourEdit = nullptr;
    QLineEdit* resetDayEdit = nullptr;
    QPushButton* setFreeTimeLeftButton = nullptr;
    QPushButton* helpButton = nullptr;

    // Alarm
    QCheckBox* useAlarmCheck = nullptr;
    QComboBox* alarmTotalCombo = nullptr;
    QComboBox* alarmKindCombo = nullptr;
    QStackedWidget* alarmLimit = nullptr; // alarmMoneyEdit and alarmTimeFrame in one place
    QLineEdit* alarmMoneyEdit = nullptr;
    QFrame* alarmTimeFrame = nullptr;
    QLineEdit* alarmHoursEdit = nullptr;
    QLineEdit* alarmMinutesEdit = nullptr;
    QCheckBox* ispAlarmCheck = nullptr;
    QCheckBox* autoDisconnectCheck = nullptr;
    QLineEdit* autoDisconnectSecondsEdit = nullptr;

    // Log
    QCheckBox* logCheck = nullptr;
    QCheckBox* logFailedDialsCheck = nullptr;
    QCheckBox* logCommentsCheck = nullptr;
    QPushButton* viewLogButton = nullptr;

    // TaskBar
    std::array<QRadioButton*, 2> taskBarShowsRadios{};
    std::array<QRadioButton*, 2> taskBarFromRadios{};

    // Profiles
    QListWidget* profileList = nullptr;
    QPushButton* newProfileButton = nullptr;
    QPushButton* deleteProfileButton = nullptr;

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    static OptionsControls create(QWidget* dialog);
    // The width of a text box that shows `text` whole.
    static int boxWidthFor(const QLineEdit* box, const QString& text);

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
