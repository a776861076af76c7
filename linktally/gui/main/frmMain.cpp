/*
 * The program's main window. Form_Load lays the window out for the profile count, loads the
 * profile's settings, creates the log writer and the Meter, shows the meter's display, puts up the
 * tray icon and only then starts two timers that drive the meter's fast and slow ticks. Buttons
 * and tray menu items either call the meter or open the options dialog, the calculator and the
 * about box, each of which exists once at a time. Every close passes through closeEvent,
 * Form_QueryUnload and Form_Unload, which stops the timers, saves the totals, hides the tray, may
 * start a new copy for a profile change and emits programEnded. m_unloaded guards every step after
 * that, and m_unloadMode carries the reason for the close that is under way.
 */
#include "frmMain.h"

#include "AboutBox.h"
#include "AppState.h"
#include "Calculator.h"
#include "Clock.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "HelpWindow.h"
#include "LogViewer.h"
#include "LogWriter.h"
#include "Meter.h"
#include "ModalPrompts.h"
#include "OptionsDialog.h"
#include "ProfileSettingsLoader.h"
#include "ProgramIcon.h"
#include "RegistryError.h"
#include "RegistryTypes.h"
#include "RestartProgram.h"
#include "Settings.h"
#include "SettingsSchema.h"
#include "StartupMessages.h"
#include "TrayIcon.h"
#include "Twips.h"
#include "UnloadSave.h"
#include "frmAutoSelect.h"
#include "frmSetFreeTimeLeft.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Top of the button frame in twips. With several profiles it sits 960 twips lower, where the
// profile frame is shown.
constexpr int kButtonsTopOneProfile = 4560;
constexpr int kButtonsTopSeveralProfiles = 5520;
// Timer1 drives fastTick every half second; Timer2 drives slowTick every two seconds.
constexpr int kFastTickMs = 500;
constexpr int kSlowTickMs = 2000;

// Turns what Meter::StartStop returns into a caption: true (now timing) shows Stop, and false
// shows Start.
QString startStopCaption(bool timing) {
    return timing ? QStringLiteral("Stop") : QStringLiteral("Start");
}

} // namespace

// The timers are children of the window, so they are deleted with it. They start only at the end
// of Form_Load, because both slots use m_meter, which does not exist before then.
frmMain::frmMain(AppState& state, Clock& clock, LineSource& line, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_c(MainWindowControls::create(this))
    , m_clock(clock)
    , m_line(line)
    , m_prompts(this, clock)
    , m_timer1(new QTimer(this))
    , m_timer2(new QTimer(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramIcon::title());
    setWindowIcon(ProgramIcon::icon());
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kFastTickMs);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kSlowTickMs);
    // Queued, so the ticks go on while a prompt that a tick (or a command)
    // opened is open: a timer never calls its slot again from inside it.
    connect(
        m_timer1, &QTimer::timeout, this,
        [this] {
            // A tick that was already queued may still arrive after unload; the flag keeps it away
            // from the meter whose session has been closed.
            if (!m_unloaded)
                m_meter->fastTick(m_c.Rate->currentText());
        },
        Qt::QueuedConnection);
    connect(
        m_timer2, &QTimer::timeout, this,
        [this] {
            if (!m_unloaded)
                m_meter->slowTick();
        },
        Qt::QueuedConnection);
    connectCommands();
}

frmMain::~frmMain() = default;

OptionsDialog* frmMain::optionsDialog() const {
    return m_options;
}
Calculator* frmMain::calculator() const {
    return m_calculator;
}
AboutBox* frmMain::aboutBox() const {
    return m_about;
}

void frmMain::Form_Load() {
    // Errors are collected afresh for each load, so the first error of this load gets its message
    // box.
    m_loadErrors = {};
    // The window stays hidden while it is laid out and filled; showUnlessHiddenOnStart decides at
    // the end whether it appears.
    hide();
    layoutForProfileCount();
    m_c.lblCurrentProfile->setText(m_state.currentProfileName());
    m_state.DayNames = AppState::buildDayNames();
    loadSettings();
    forgetBaseProfile();
    // The meter starts with the rate the rules choose for now, the alarms
    // armed and the stored totals on show.
    startMeter();
    showDetectionMode();
    showTrayIcon();
    showUnlessHiddenOnStart();
    // loaded goes out before the timers start, so its listeners see the meter before its first
    // tick.
    Q_EMIT loaded();
    startTimers();
}

void frmMain::layoutForProfileCount() {
    // With one profile the profile frame is hidden, the buttons move up to 4560 twips instead of
    // 5520, and the window takes the shorter height.
    const bool oneProfile = m_state.ProfileCount == 1;
    const int buttonsTop = oneProfile ? kButtonsTopOneProfile : kButtonsTopSeveralProfiles;
    m_c.frameButtons->move(m_c.frameButtons->x(), Twips::toPixels(buttonsTop, this));
    m_c.frameProfile->setVisible(!oneProfile);
    setFixedSize(Twips::toPixels(MainWindowControls::kWidthTwips, this),
                 Twips::toPixels(oneProfile ? kHeightOneProfile : kHeightSeveralProfiles, this));
}

void frmMain::reportLoadError(qint32 number, const QString& description) {
    // Only the first error of a load opens a message box; later ones are only recorded in
    // m_loadErrors.
    if (m_loadErrors.ok())
        Dialogs::message(this, StartupMessages::loadError(number), QMessageBox::Critical);
    m_loadErrors.add(number, description);
}

void frmMain::loadSettings() {
    // The loader is given today's day number, taken from the injected clock and not from the
    // system date.
    const LoadReport report =
        ProfileSettingsLoader(m_state.settings, DayNumber::fromDate(m_clock.now().date()))
            .load(m_state.Profile);
    if (!report.ok())
        reportLoadError(report.firstNumber, report.firstDescription);
}

void frmMain::forgetBaseProfile() {
    try {
        // Clears the profile's base value by writing an empty string. A registry failure is
        // reported like a load error and does not stop the load.
        WriteRegistryValue(m_state.settings.profileKey(),
                           SettingsSchema::programValue(SettingsSchema::kBase), Registry::REG_SZ,
                           QString());
    } catch (const RegistryError& e) {
        reportLoadError(e.number(), e.description());
    }
}

void frmMain::startMeter() {
    // The log writer is made first, because the meter is handed a reference to it.
    m_log = std::make_unique<LogWriter>();
    m_meter = std::make_unique<Meter>(m_state.Profile, m_state.settings, m_clock, m_line, m_prompts,
                                      *m_log);
    connect(m_meter.get(), &Meter::displayChanged, this, &frmMain::showDisplay);
    connect(m_meter.get(), &Meter::rateListChanged, this, &frmMain::fillRateList);
    connect(m_meter.get(), &Meter::hideRequested, this, &frmMain::hideToTray);
    // Testing aid: a shorter write-back interval, so a test need not wait a minute.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("LINKTALLY_TOTALS_WRITEBACK_S", &ok);
    // Zero, a negative value or text that is not a number leaves the meter's own interval in
    // place.
    if (ok && seconds > 0)
        m_meter->setTotalsWriteBackSeconds(seconds);
    // The first fill and display are done here; later ones come through rateListChanged and
    // displayChanged.
    fillRateList();
    showDisplay();
}

void frmMain::showDisplay() {
    const MeterDisplay& d = m_meter->display();
    m_c.Time->setText(d.sessionTime);
    m_c.Money->setText(d.sessionMoney);
    m_c.CTime->setText(d.totalTime);
    m_c.CMoney->setText(d.totalMoney);
    m_c.LastResetLabel->setText(d.lastReset);
    m_c.Cost->setText(d.costPerMinute);
    m_c.lblFreeTimeLeft->setText(d.freeTimeLeft);
    m_c.LblISPCostPerHour->setText(d.ispCostPerHour);
    // The title is set only when it has changed, which spares a window title update on every
    // display change.
    if (windowTitle() != d.caption)
        setWindowTitle(d.caption);
    // Before showTrayIcon has run there is no tray; the tooltip is then set when the tray is
    // created.
    if (m_tray)
        m_tray->setToolTip(d.trayTooltip);
}

void frmMain::fillRateList() {
    const MeterDisplay& d = m_meter->display();
    m_c.Rate->clear();
    m_c.Rate->addItems(d.rateNames);
    m_c.Rate->setCurrentText(d.rateInUse);
}

void frmMain::showDetectionMode() {
    // Only automatic detection changes the button; with manual timing it keeps its state and
    // caption.
    if (m_state.Profile.Auto)
        showStartStop(false, QStringLiteral("Auto"));
}

// Under automatic detection neither the button nor the menu item can start
// timing; the menu item keeps its own caption.
void frmMain::showStartStop(bool enabled, const QString& caption) {
    m_c.StartStop->setEnabled(enabled);
    m_c.StartStop->setText(caption);
    if (m_tray)
        m_tray->items().mStartStop->setEnabled(enabled);
}

void frmMain::showTrayIcon() {
    // The icon is created once. Later calls only refresh Start/Stop and show the icon again.
    if (!m_tray) {
        m_tray = new TrayIcon(this);
        m_tray->setToolTip(m_meter->display().trayTooltip);
        connect(m_tray, &QSystemTrayIcon::activated, this, &frmMain::ZTray_Click);
        connectTrayMenu();
        // From here on, an alarm whose desktop notification fails can fall back to the tray's
        // balloon.
        m_prompts.setTray(m_tray);
    }
    m_tray->items().mStartStop->setEnabled(!m_state.Profile.Auto);
    m_tray->show();
}

void frmMain::ZTray_Click(QSystemTrayIcon::ActivationReason reason) {
    // Until the meter exists, or while it reports that the tray is not ready, any click only
    // beeps.
    if (!m_meter || !m_meter->TrayReady()) {
        Dialogs::beep();
        return;
    }
    // A single or double click restores the window; any other activation, such as the context
    // click, opens the menu.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        showWindow();
        return;
    }
    // In front, so that the menu goes away when the user clicks elsewhere.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    m_tray->popUpMenu();
}

void frmMain::showWindow() {
    // showNormal also undoes minimizing; raise and activateWindow then bring the window to the
    // front where the window manager allows it.
    showNormal();
    raise();
    activateWindow();
}

// ---- Commands ------------------------------------------------------------------

void frmMain::connectCommands() {
    connect(m_c.StartStop, &QPushButton::clicked, this, &frmMain::StartStop_Click);
    connect(m_c.cmdTallyscope, &QPushButton::clicked, this, &frmMain::cmdTallyscope_Click);
    connect(m_c.cmdOptions, &QPushButton::clicked, this, &frmMain::cmdOptions_Click);
    connect(m_c.Command5, &QPushButton::clicked, this, &frmMain::Command5_Click);
    connect(m_c.Command6, &QPushButton::clicked, this, &frmMain::Command6_Click);
    connect(m_c.hide, &QPushButton::clicked, this, &frmMain::hideToTray);
    connect(m_c.help, &QPushButton::clicked, this, [this] { showHelp(kHelpTopic); });
    // The session reset (called with true) and the cumulative reset go straight to the meter,
    // which updates the display through its signals.
    connect(m_c.Command2, &QPushButton::clicked, this, [this] { m_meter->SessionReset(true); });
    connect(m_c.Command3, &QPushButton::clicked, this, [this] { m_meter->CumulativeReset(); });
    connect(m_c.cmdChangeProfile, &QPushButton::clicked, this, [this] {
        // Changing profile is a restart: the flag makes Form_QueryUnload skip the question and
        // makes Form_Unload start a new copy.
        m_state.RestartRequested = true;
        unloadFor(UnloadMode::Code);
    });
}

// The menu items press the window's buttons, except Start/Stop, which keeps
// a caption of its own.
void frmMain::connectTrayMenu() {
    const TrayIcon::MenuItems& m = m_tray->items();
    connect(m.mStartStop, &QAction::triggered, this, &frmMain::mStartStop_Click);
    connect(m.mShow, &QAction::triggered, this, &frmMain::showWindow);
    connect(m.mViewLog, &QAction::triggered, m_c.cmdTallyscope, &QPushButton::click);
    connect(m.mChgProfile, &QAction::triggered, m_c.cmdChangeProfile, &QPushButton::click);
    connect(m.mOptions, &QAction::triggered, m_c.cmdOptions, &QPushButton::click);
    // Exit goes through the same unload as any other code-driven close, so the close question is
    // still asked.
    connect(m.mExit, &QAction::triggered, this, [this] { unloadFor(UnloadMode::Code); });
}

void frmMain::StartStop_Click() {
    // Only the button's caption follows the new state; the tray item keeps its own caption, which
    // mStartStop_Click sets.
    m_c.StartStop->setText(startStopCaption(m_meter->StartStop()));
}

void frmMain::mStartStop_Click() {
    m_tray->items().mStartStop->setText(startStopCaption(m_meter->StartStop()));
}

void frmMain::cmdTallyscope_Click() {
    // When the log viewer can't be launched, the message text comes from LogViewer.
    if (!LogViewer::start())
        Dialogs::message(this, LogViewer::cantStartMessage());
}

// The options dialog does not block the window; one at a time.
void frmMain::cmdOptions_Click() {
    if (!m_options) {
        // The help callback lets the dialog open help topics through this window. WA_DeleteOnClose
        // frees the dialog when it closes.
        m_options = new OptionsDialog(
            m_state, *m_meter, m_prompts, [this](int topic) { showHelp(topic); }, this);
        m_options->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_options, &OptionsDialog::startStopChanged, this, &frmMain::showStartStop);
        connect(m_options, &OptionsDialog::freeTimeLeftRequested, this,
                &frmMain::showFreeTimeWindow);
        connect(m_options, &OptionsDialog::autoSelectRequested, this,
                &frmMain::showAutoSelectEditor);
    }
    m_options->show();
    m_options->raise();
    m_options->activateWindow();
}

void frmMain::showFreeTimeWindow() {
    // The window is parented to the options dialog while that dialog is open, so it appears over
    // it; otherwise it is parented to the main window. exec blocks until the window closes.
    frmSetFreeTimeLeft window(*m_meter, m_options ? static_cast<QWidget*>(m_options) : this);
    ModalPrompts::exec(window);
}

void frmMain::showAutoSelectEditor(int rate) {
    frmAutoSelect editor(
        m_state, *m_meter, rate, [this](int topic) { showHelp(topic); },
        m_options ? static_cast<QWidget*>(m_options) : this);
    ModalPrompts::exec(editor);
}

void frmMain::Command5_Click() {
    // Created once and deleted on close; while it is open, pressing the button again only shows
    // and raises it.
    if (!m_about) {
        m_about = new AboutBox(
            {QStringLiteral("About Linktally"), QStringLiteral("Linktally"),
             QStringLiteral("Keep track of how much money and time you spend on the Internet.,"),
             QStringLiteral(LINKTALLY_VERSION), ProgramIcon::icon()},
            this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
}

void frmMain::Command6_Click() {
    if (!m_calculator) {
        // The calculator starts at the meter's current rate index.
        m_calculator = new Calculator(m_state.Profile, m_meter->state().RateIndex, this);
        m_calculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calculator->show();
    m_calculator->raise();
}

void frmMain::showHelp(int topic) {
    HelpWindow::showTopic(topic, this);
}

void frmMain::keyReleaseEvent(QKeyEvent* event) {
    // F1 is handled on key release; every other key goes on to QWidget.
    if (event->key() == Qt::Key_F1) {
        showHelp(kF1HelpTopic);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Without a tray a hidden window could not be brought back: it stays shown.
void frmMain::showUnlessHiddenOnStart() {
    // The window stays hidden only when HideOnStart is set and a tray exists.
    if (!m_state.Profile.HideOnStart || !QSystemTrayIcon::isSystemTrayAvailable())
        show();
}

void frmMain::hideToTray() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
}

void frmMain::startTimers() {
    m_timer1->start();
    m_timer2->start();
}

void frmMain::unloadFor(UnloadMode mode) {
    // A second unload is ignored, so the totals are saved and programEnded is emitted once.
    if (m_unloaded)
        return;
    // The mode holds only for the close that follows. It then goes back to ControlMenu, which a
    // close from the title bar will see.
    m_unloadMode = mode;
    close();
    // From inside the window's own close, while it asks the user, close()
    // does nothing; the end of the session can't wait for the answer.
    if (!m_unloaded && (mode == UnloadMode::SessionEnd || mode == UnloadMode::TaskManager)) {
        Form_Unload();
        hide();
    }
    m_unloadMode = UnloadMode::ControlMenu;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Once the window is unloaded, further closes are accepted without a question.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // The question may be open while the session ends and unloads the window.
    if (!Form_QueryUnload(m_unloadMode) || m_unloaded) {
        // A refused close is ignored, unless the session's unload ran while the question was open;
        // in that case the close is accepted.
        event->setAccepted(m_unloaded);
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmMain::Form_QueryUnload(UnloadMode mode) {
    // A session end, the task manager and a profile change close without asking; any other close
    // needs a Yes.
    if (mode == UnloadMode::SessionEnd || mode == UnloadMode::TaskManager ||
        m_state.RestartRequested)
        return true;
    return Dialogs::question(this, StartupMessages::closeQuestion(),
                             StartupMessages::closeQuestionTitle()) == QMessageBox::Yes;
}

void frmMain::Form_Unload() {
    // The flag is set first, so queued ticks and re-entered closes see the window as gone while
    // the rest runs.
    m_unloaded = true;
    m_timer1->stop();
    m_timer2->stop();
    // Nothing was loaded, so nothing may be written over the stored totals.
    if (m_meter)
        saveRunningTotals();
    if (m_tray)
        m_tray->hide();
    // The new copy is started before programEnded goes out.
    if (m_state.RestartRequested)
        restartForProfileChange();
    Q_EMIT programEnded(0);
}

// While the program runs, the meter writes the totals back now and then as
// they would be at exit, so a crash or a power cut loses at most a minute of
// metering.
void frmMain::saveRunningTotals() {
    // A timed connection is ended and logged (its comment may be asked for),
    // then the session folds into the cumulative totals and the free time.
    m_meter->CloseSession();
    // The save returns a report, and only its first error is shown.
    reportSaveErrors(UnloadSave::SaveAtExit(m_meter->storeWriter(), m_state.Profile,
                                            m_meter->state().RateIndex));
}

void frmMain::reportSaveErrors(const LoadReport& report) {
    if (report.ok())
        return;
    const QString text = StartupMessages::saveError(report.firstNumber, report.firstDescription);
    // Nobody may be at the screen when the session ends.
    if (m_unloadMode == UnloadMode::SessionEnd || m_unloadMode == UnloadMode::TaskManager)
        qWarning("%s", qUtf8Printable(text));
    else
        Dialogs::message(this, text, QMessageBox::Critical);
}

void frmMain::restartForProfileChange() {
    // StartNewCopy returns zero on success; any other number is shown in the message.
    const int error = StartNewCopy(m_state.ProgramPath);
    if (error != 0)
        Dialogs::message(this, StartupMessages::profileSwitchError(error), QMessageBox::Critical);
}
