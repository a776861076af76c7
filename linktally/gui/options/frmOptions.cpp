/*
 * Runs the Options dialog. On opening it fills the controls from the current profile in m_state.
 * On OK it writes them back through OptionsSaver, and Cancel closes it without running the saver.
 * New and deleted profiles go to m_profiles, a working copy of the profile list that reaches
 * m_state only when OK commits it. Amounts are formatted with the currency symbol the profile had
 * at opening, and each box's text and its exact value are handed together to m_shown, which the
 * saver receives on OK.
 */
#include "frmOptions.h"

#include "AppState.h"
#include "DisplayFormats.h"
#include "LogViewer.h"
#include "Meter.h"
#include "NumberText.h"
#include "OptionsPages.h"
#include "OptionsSaver.h"
#include "ProfileMessages.h"
#include "StartWithDesktop.h"
#include "StartupMessages.h"
#include "UserPrompts.h"
#include "frmNewProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>

using NumberText::DefaultNumberText;

namespace {

// Compared with the combo's current text to choose the alarm kind, so the item added in Form_Load
// and these tests must use the same string.
const QString kCost = QStringLiteral("Cost");
const QString kThisSession = QStringLiteral("This Session");

// Only the first failure is named in the message, however many the saver collected.
QString settingsNotSaved(const QStringList& failures) {
    return StartupMessages::withContact(
        QStringLiteral(
            "Some settings could not be saved (%1). They are in use now, but Linktally will "
            "have forgotten them the next time it starts.")
            .arg(failures.first()));
}

} // namespace

// m_c's controls are created with this dialog as parent in the initialiser list, so findChildren
// in the body reaches all of them.
frmOptions::frmOptions(AppState& state, Meter& meter, UserPrompts& prompts, HelpViewer showHelp,
                       QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_meter(meter)
    , m_prompts(prompts)
    , m_showHelp(std::move(showHelp))
    , m_c(OptionsControls::create(this))
    , m_profiles(state.ProfileNames, state.ProfileIndex)
    , m_openingSymbol(state.Profile.CurrencySymbol) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // With the filter on the dialog and on each child that exists now, eventFilter sees F1 and
    // Ctrl+Tab whichever control has focus. Widgets created later are not covered.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Reactions are connected before Form_Load fills the controls, so the enabling and page
    // switching they do follow the loaded values.
    connectReactions();
    Form_Load();
}

// The help viewer is optional. When none was supplied, F1 and the Help button do nothing.
void frmOptions::showHelp(int topic) const {
    if (m_showHelp)
        m_showHelp(topic);
}

void frmOptions::connectReactions() {
    connect(m_c.tbsOptions, &QTabWidget::currentChanged, this, &frmOptions::tbsOptions_Click);
    connect(m_c.AutoCheckbox, &QCheckBox::toggled, this, &frmOptions::AutoEnable);
    connect(m_c.ChkUnlimitedTime, &QCheckBox::toggled, this, [this](bool on) { ISPEnable(!on); });
    connect(m_c.cboACostDuration, &QComboBox::currentIndexChanged, this,
            &frmOptions::cboACostDuration_Click);
    connect(m_c.Command2, &QPushButton::clicked, this, [this] { showHelp(m_helpTopic); });
    connect(m_c.Command3, &QPushButton::clicked, this, &frmOptions::Command3_Click);
    connect(m_c.cmdSetFreeTimeLeft, &QPushButton::clicked, this,
            &frmOptions::freeTimeLeftRequested);
    // The buttons are counted from 0, but the signal carries a 1-based rate number: the first
    // button emits 1.
    for (int i = 0; i < OptionsControls::kRateCount; ++i)
        connect(m_c.ConfigAutoSelect[i], &QPushButton::clicked, this,
                [this, i] { Q_EMIT autoSelectRequested(i + 1); });
    connect(m_c.Command4, &QPushButton::clicked, this, &frmOptions::Command4_Click);
    connect(m_c.Command5, &QPushButton::clicked, this, &frmOptions::Command5_Click);
    connect(m_c.cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(m_c.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- Opening -------------------------------------------------------------------

void frmOptions::Form_Load() {
    // Until a tab change arrives, help uses the first page's topic.
    m_helpTopic = OptionsPages::kPages[0].helpTopic;
    centreOnScreen();
    // Adding items to the empty combo moves its index to 0 and fires currentIndexChanged, so the
    // alarm-limit page is set even before showAlarm picks a kind.
    m_c.cboATotal->addItems({kThisSession, QStringLiteral("Cumulative")});
    m_c.cboACostDuration->addItems({kCost, QStringLiteral("Duration")});
    showFlags();
    m_c.chkAutoRun->setChecked(StartWithDesktop::isOn());
    showCharges();
    showAlarm();
    showDisplay();
    showIspCharges();
    SetupProfileList();
    showDetectionMode();
}

void frmOptions::centreOnScreen() {
    // adjustSize runs first so that width() and height() are final. For example, a 1920-wide area
    // at x 0 and a 600-wide dialog put the left edge at 660. With no primary screen the dialog
    // keeps its position.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void frmOptions::showFlags() {
    const ProfileSettings& s = m_state.Profile;
    m_c.chkHideOnStart->setChecked(s.HideOnStart);
    m_c.chkHideOnLogon->setChecked(s.HideOnLogon);
    m_c.chkLogComments->setChecked(s.LogComments);
    m_c.chkLogFails->setChecked(s.LogFails);
    m_c.chkAskBeforeChanging->setChecked(s.AskBeforeChanging);
    m_c.AutoCheckbox->setChecked(s.Auto);
    // Called directly as well, because toggled fires only when the check state actually changes.
    AutoEnable(s.Auto);
}

QString frmOptions::money(double amount, int extra) const {
    return DisplayFormats::FormatMoney(amount, extra, m_openingSymbol);
}

// The box gets the formatted text, while m_shown is also given the amount itself.
void frmOptions::showMoney(QLineEdit* box, double amount, int extra) {
    m_shown.show(box, money(amount, extra), amount);
}

void frmOptions::showCharges() {
    const ProfileSettings& s = m_state.Profile;
    showMoney(m_c.txtMinCharge, s.MinCharge, 1);
    showMoney(m_c.txtFailCost, s.FailCharge, 1);
    // Rates are numbered from 1 in the profile and from 0 in the control arrays.
    for (int i = 1; i <= OptionsControls::kRateCount; ++i) {
        m_c.RateName[i - 1]->setText(s.rate(i).Name);
        showMoney(m_c.PerMin[i - 1], s.rate(i).Amount, 2);
    }
}

void frmOptions::showAlarm() {
    const ProfileSettings& s = m_state.Profile;
    // No alarm also selects Cost, so the combo shows Cost when the alarm is off.
    m_c.chkUseAlarm->setChecked(s.Alarm != AlarmKind::None);
    m_c.cboACostDuration->setCurrentText(s.Alarm == AlarmKind::Money || s.Alarm == AlarmKind::None
                                             ? kCost
                                             : QStringLiteral("Duration"));

    showMoney(m_c.txtAMoney, s.AlarmMoney, 1);
    // The alarm time is held in seconds and split into whole hours and the remaining minutes: 5400
    // seconds shows 1 hour and 30 minutes.
    const double hours = std::trunc(s.AlarmTime / 3600);
    m_shown.show(m_c.txtATimeHours, DefaultNumberText(hours), hours);
    const double minutes = s.AlarmTime / 60 - hours * 60;
    m_shown.show(m_c.txtATimeMins, DefaultNumberText(minutes), minutes);
    m_c.cboATotal->setCurrentText(
        s.Total == AlarmTotal::ThisSession ? kThisSession : QStringLiteral("Cumulative"));

    m_c.chkAutoDisconnect->setChecked(s.AutoDisconnect);
    m_c.chkISPAlarm->setChecked(s.ISPAlarm);
    m_c.chkAutoDisconnectTime->setText(QString::number(s.AutoDisconnectTime));
    m_c.Log->setChecked(s.LogEnabled);
}

void frmOptions::showDisplay() {
    const ProfileSettings& s = m_state.Profile;
    m_c.Cur->setText(s.CurrencySymbol);
    // Index 0 is the Time button; any other figure selects index 1. ThisSesOrCum below follows the
    // same rule.
    m_c.TimeOrMoney[s.TaskBarDisplay == TaskBarFigure::Time ? 0 : 1]->setChecked(true);
    m_c.ThisSesOrCum[s.TaskBarFrom == TaskBarTotal::ThisSession ? 0 : 1]->setChecked(true);
}

void frmOptions::showIspCharges() {
    const ProfileSettings& s = m_state.Profile;
    m_c.ChkUnlimitedTime->setChecked(s.UnlimitedTime);
    // Called directly as well, because toggled fires only on a change.
    ISPEnable(!s.UnlimitedTime);
    // The box shows hours while m_shown keeps the seconds: 36000 seconds shows 10.
    m_shown.show(m_c.txtFreeTime, DefaultNumberText(s.FreeTimePerMonth / 3600), s.FreeTimePerMonth);
    showMoney(m_c.txtCostPerHour, s.CostPerHour, 1);
    m_c.txtResetDay->setText(QString::number(s.ResetDay));
}

void frmOptions::showDetectionMode() {
    switch (m_state.Profile.ConnectionDetectMode) {
    case DetectionMode::FromDialling:
        m_c.optStart->setChecked(true);
        break;
    case DetectionMode::Compatibility:
        m_c.optNT->setChecked(true);
        break;
    // Every mode other than the two named above checks optFully.
    default:
        m_c.optFully->setChecked(true);
        break;
    }
}

// ---- Public routines -----------------------------------------------------------

void frmOptions::ISPEnable(bool en) {
    // Turning ChkUnlimitedTime on disables all of these together.
    for (QLabel* label : m_c.ispLabels)
        label->setEnabled(en);
    m_c.txtFreeTime->setEnabled(en);
    m_c.txtCostPerHour->setEnabled(en);
    m_c.txtResetDay->setEnabled(en);
    m_c.cmdSetFreeTimeLeft->setEnabled(en);
}

// Rebuilt from the working copy rather than from m_state, so additions and deletions show before
// OK commits them.
void frmOptions::SetupProfileList() {
    m_c.lstProfiles->clear();
    m_c.lstProfiles->addItems(m_profiles.names());
}

void frmOptions::AutoEnable(bool en) {
    // The detection-mode choices are enabled and disabled together with the Auto box.
    m_c.frmAuto->setEnabled(en);
    m_c.optStart->setEnabled(en);
    m_c.optNT->setEnabled(en);
    m_c.optFully->setEnabled(en);
}

// ---- Reactions -----------------------------------------------------------------

void frmOptions::tbsOptions_Click(int index) {
    // currentChanged sends -1 when no tab is left. Any out-of-range index keeps the old topic.
    if (index >= 0 && index < OptionsControls::kPageCount)
        m_helpTopic = OptionsPages::kPages[index].helpTopic;
}

// Returning true consumes the key, so the focused control never sees it.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool frmOptions::handleKey(const QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        showHelp(m_helpTopic);
        return true;
    }
    // Modifiers must be exactly Ctrl. With 4 tabs, Ctrl+Tab on the last one (index 3) wraps to
    // (3+1)%4 = 0.
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
        m_c.tbsOptions->setCurrentIndex((m_c.tbsOptions->currentIndex() + 1) %
                                        m_c.tbsOptions->count());
        return true;
    }
    // Only Ctrl alone moves between the tabs; with Shift nothing moves.
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           key->modifiers().testFlag(Qt::ControlModifier);
}

void frmOptions::cboACostDuration_Click() {
    // The alarm-limit stack shows the money box for Cost and the hours-and-minutes frame for
    // anything else.
    m_c.alarmLimit->setCurrentWidget(m_c.cboACostDuration->currentText() == kCost
                                         ? static_cast<QWidget*>(m_c.txtAMoney)
                                         : m_c.frmAlarmTime);
}

void frmOptions::Command3_Click() {
    // A message appears only when the viewer can't be started.
    if (!LogViewer::start())
        m_prompts.message(LogViewer::cantStartMessage(), QString());
}

// Returns the 1-based row of the first selected profile, or 0 when none is selected. This is the
// numbering frmNewProfile takes as baseIndex: selecting the third row gives 3.
int frmOptions::selectedProfilePosition() const {
    const QList<QListWidgetItem*> selected = m_c.lstProfiles->selectedItems();
    return selected.isEmpty() ? 0 : m_c.lstProfiles->row(selected.first()) + 1;
}

void frmOptions::Command4_Click() {
    frmNewProfile dialog(m_profiles, selectedProfilePosition(), m_prompts, this);
    // The tray is blocked only while the New Profile dialog runs, and it is released whatever the
    // result.
    m_meter.blockTray();
    const int result = dialog.exec();
    m_meter.releaseTray();
    // The list is redrawn only for an accepted dialog.
    if (result == QDialog::Accepted)
        SetupProfileList();
}

void frmOptions::Command5_Click() {
    const int position = selectedProfilePosition();
    // checkDelete decides whether anything happens. Only Allowed goes on to the confirmation
    // question.
    switch (m_profiles.checkDelete(position)) {
    case ProfileWorkingCopy::DeleteCheck::NothingToDo:
        return;
    case ProfileWorkingCopy::DeleteCheck::ProfileInUse:
        m_prompts.message(ProfileMessages::profileInUse(m_profiles.EditProfileNames().at(position)),
                          QString());
        return;
    case ProfileWorkingCopy::DeleteCheck::Allowed:
        break;
    }
    if (!m_prompts.askYesNo(ProfileMessages::deleteQuestion(), ProfileMessages::deleteTitle()))
        return;
    // The profile is removed from the working copy only; it leaves m_state when OK commits
    // m_profiles.
    m_profiles.removeProfile(position);
    SetupProfileList();
}

// ---- OK ------------------------------------------------------------------------

void frmOptions::cmdOK_Click() {
    // The steps run one after another with no early exit. The problems the saver records are read
    // back from failures() at the end.
    OptionsSaver save(m_c, m_shown, m_state.Profile, m_state.settings, m_openingSymbol);
    save.checkBoxes();
    save.startWithDesktop(QCoreApplication::applicationFilePath());
    save.charges();
    m_meter.FillRateList();
    save.chargeRates();
    save.alarm();
    save.log();
    // Under Auto the Start/Stop control is disabled and captioned Auto. Otherwise it reads Stop
    // while the meter is timing and Start when it is not.
    const bool automatic = m_state.Profile.Auto;
    Q_EMIT startStopChanged(!automatic, automatic                ? QStringLiteral("Auto")
                                        : m_meter.state().Timing ? QStringLiteral("Stop")
                                                                 : QStringLiteral("Start"));
    save.display();
    save.ispCharges();
    // The working copy of the profile list is committed to m_state here, through save.attempt like
    // the other saving steps.
    save.attempt([this] { m_profiles.commit(m_state); });
    save.detectionMode();
    if (!save.failures().isEmpty())
        m_prompts.message(settingsNotSaved(save.failures()), QString());
    // The dialog closes as accepted even when some settings failed to save.
    accept();
}
