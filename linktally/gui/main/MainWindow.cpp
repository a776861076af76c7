// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutBox.h"
#include "AppState.h"
#include "AutoSelectDialog.h"
#include "Calculator.h"
#include "Dialogs.h"
#include "FreeTimeDialog.h"
#include "HelpWindow.h"
#include "LogViewer.h"
#include "Meter.h"
#include "ModalPrompts.h"
#include "OptionsDialog.h"
#include "ProgramIcon.h"
#include "RestartProgram.h"
#include "StartupMessages.h"
#include "TrayIcon.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kFastTickMs = 500;
constexpr int kSlowTickMs = 2000;

QString startStopCaption(bool timing) {
    return timing ? MainWindow::tr("Stop") : MainWindow::tr("Start");
}

} // namespace

MainWindow::MainWindow(AppState& state, Clock& clock, LineSource& line, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_c(MainWindowControls::create(this))
    , m_prompts(this, clock)
    , m_run(state, clock, line, m_prompts, [this](const QString& message) { showError(message); })
    , m_fastTimer(new QTimer(this))
    , m_slowTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramIcon::title());
    setWindowIcon(ProgramIcon::icon());
    m_fastTimer->setObjectName(QStringLiteral("Timer1"));
    m_fastTimer->setInterval(kFastTickMs);
    m_slowTimer->setObjectName(QStringLiteral("Timer2"));
    m_slowTimer->setInterval(kSlowTickMs);
    // Queued, so the ticks go on while a prompt that a tick (or a command)
    // opened is open: a timer never calls its slot again from inside it.
    connect(
        m_fastTimer, &QTimer::timeout, this,
        [this] {
            if (!m_unloaded)
                meter()->fastTick(m_c.rateBox->currentText());
        },
        Qt::QueuedConnection);
    connect(
        m_slowTimer, &QTimer::timeout, this,
        [this] {
            if (!m_unloaded)
                meter()->slowTick();
        },
        Qt::QueuedConnection);
    connectCommands();
}

MainWindow::~MainWindow() = default;

OptionsDialog* MainWindow::optionsDialog() const {
    return m_options;
}
Calculator* MainWindow::calculator() const {
    return m_calculator;
}
AboutBox* MainWindow::aboutBox() const {
    return m_about;
}

void MainWindow::load() {
    hide();
    m_c.profileFrame->setVisible(m_state.profileCount != 1);
    m_c.currentProfileLabel->setText(m_state.currentProfileName());
    m_run.start();
    connectMeter();
    showRateList();
    showDisplay();
    showDetectionMode();
    focusFirstCommand();
    // Laid out once, with everything it shows in the first frame.
    fitToContents(QSize());
    showTrayIcon();
    explainHide();
    showUnlessHiddenOnStart();
    Q_EMIT loaded();
    startTimers();
}

// As large as the texts shown in this font need (the rate names may have
// changed), never wider than the screen; never shrinks under the user.
void MainWindow::growToContents() {
    fitToContents(size());
}

// At least atLeast, and as large as the contents need.
void MainWindow::fitToContents(QSize atLeast) {
    // A hidden window's layouts still hold the size hints of before.
    for (QWidget* control : findChildren<QWidget*>())
        control->updateGeometry();
    QSize wanted = atLeast.expandedTo(sizeHint());
    if (const QScreen* shownOn = screen())
        wanted.setWidth(qMin(wanted.width(), shownOn->availableGeometry().width()));
    resize(wanted);
}

void MainWindow::showError(const QString& message) {
    Dialogs::message(this, message, QMessageBox::Critical);
}

void MainWindow::connectMeter() {
    connect(meter(), &Meter::displayChanged, this, &MainWindow::showDisplay);
    connect(meter(), &Meter::rateListChanged, this, &MainWindow::fillRateList);
    connect(meter(), &Meter::hideRequested, this, &MainWindow::hideToTray);
}

void MainWindow::showDisplay() {
    const MeterDisplay& d = meter()->display();
    m_c.sessionTimeLabel->setText(d.sessionTime);
    m_c.sessionMoneyLabel->setText(d.sessionMoney);
    m_c.totalTimeLabel->setText(d.totalTime);
    m_c.totalMoneyLabel->setText(d.totalMoney);
    // A label keeps a text it already shows; a tooltip is sent again unless
    // compared first (and the tray's goes to the desktop each time).
    if (m_c.totalMoneyLabel->toolTip() != d.totalMoneyTip)
        m_c.totalMoneyLabel->setToolTip(d.totalMoneyTip);
    m_c.lastResetLabel->setText(d.lastReset);
    m_c.costPerMinuteLabel->setText(d.costPerMinute);
    m_c.freeTimeLeftLabel->setText(d.freeTimeLeft);
    m_c.ispCostPerHourLabel->setText(d.ispCostPerHour);
    if (windowTitle() != d.caption)
        setWindowTitle(d.caption);
    if (m_tray && m_tray->toolTip() != d.trayTooltip)
        m_tray->setToolTip(d.trayTooltip);
}

void MainWindow::fillRateList() {
    showRateList();
    growToContents();
}

void MainWindow::showRateList() {
    const MeterDisplay& d = meter()->display();
    m_c.rateBox->clear();
    m_c.rateBox->addItems(d.rateNames);
    m_c.rateBox->setCurrentText(d.rateInUse);
}

// The keyboard starts on the control a person reaches for first, never on
// a Reset: Start, or View Log while the line is detected automatically.
void MainWindow::focusFirstCommand() {
    QPushButton* first = m_c.startStopButton->isEnabled() ? m_c.startStopButton : m_c.viewLogButton;
    first->setFocus();
}

void MainWindow::showDetectionMode() {
    if (m_state.profile.detectAutomatically)
        showStartStop(false, tr("Auto"));
}

// Under automatic detection neither the button nor the menu item can start
// timing; the menu item keeps its own caption.
void MainWindow::showStartStop(bool enabled, const QString& caption) {
    m_c.startStopButton->setEnabled(enabled);
    m_c.startStopButton->setText(caption);
    if (m_tray)
        m_tray->items().startStopAction->setEnabled(enabled);
}

void MainWindow::showTrayIcon() {
    if (!m_tray) {
        m_tray = new TrayIcon(this);
        m_tray->setToolTip(meter()->display().trayTooltip);
        connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::trayActivated);
        connect(m_tray->menu(), &QMenu::aboutToShow, this, &MainWindow::prepareTrayMenu);
        connectTrayMenu();
        m_prompts.setTray(m_tray);
    }
    m_tray->items().startStopAction->setEnabled(!m_state.profile.detectAutomatically);
    m_tray->show();
}

void MainWindow::trayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Context)
        return; // the desktop opens the context menu: prepareTrayMenu()
    if (!meter() || !meter()->trayReady()) {
        Dialogs::beep();
        return;
    }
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

void MainWindow::prepareTrayMenu() {
    const bool ready = meter() && meter()->trayReady();
    m_tray->enableMenu(ready, !m_state.profile.detectAutomatically);
    if (!ready)
        Dialogs::beep();
}

void MainWindow::showWindow() {
    showNormal();
    raise();
    activateWindow();
}

// ---- Commands ------------------------------------------------------------------

void MainWindow::connectCommands() {
    connect(m_c.startStopButton, &QPushButton::clicked, this, &MainWindow::toggleTiming);
    connect(m_c.viewLogButton, &QPushButton::clicked, this, &MainWindow::startLogViewer);
    connect(m_c.optionsButton, &QPushButton::clicked, this, &MainWindow::showOptions);
    connect(m_c.aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(m_c.calculatorButton, &QPushButton::clicked, this, &MainWindow::showCalculator);
    connect(m_c.hideButton, &QPushButton::clicked, this, &MainWindow::hideToTray);
    connect(m_c.helpButton, &QPushButton::clicked, this, [this] { showHelp(kHelpTopic); });
    connect(m_c.sessionResetButton, &QPushButton::clicked, this,
            [this] { meter()->sessionReset(true); });
    connect(m_c.totalResetButton, &QPushButton::clicked, this,
            [this] { meter()->cumulativeReset(); });
    connect(m_c.changeProfileButton, &QPushButton::clicked, this, [this] {
        m_state.restartRequested = true;
        unloadFor(UnloadMode::ExitCommand);
    });
}

// The menu items press the window's buttons, except Start/Stop, which keeps
// a caption of its own.
void MainWindow::connectTrayMenu() {
    const TrayIcon::MenuItems& m = m_tray->items();
    connect(m.startStopAction, &QAction::triggered, this, &MainWindow::toggleTimingFromTray);
    connect(m.showAction, &QAction::triggered, this, &MainWindow::showWindow);
    connect(m.viewLogAction, &QAction::triggered, m_c.viewLogButton, &QPushButton::click);
    connect(m.changeProfileAction, &QAction::triggered, m_c.changeProfileButton,
            &QPushButton::click);
    connect(m.optionsAction, &QAction::triggered, m_c.optionsButton, &QPushButton::click);
    connect(m.exitAction, &QAction::triggered, this,
            [this] { unloadFor(UnloadMode::ExitCommand); });
}

void MainWindow::toggleTiming() {
    m_c.startStopButton->setText(startStopCaption(meter()->startStop()));
}

void MainWindow::showTiming(bool timing) {
    m_c.startStopButton->setText(startStopCaption(timing));
    if (m_tray)
        m_tray->items().startStopAction->setText(startStopCaption(timing));
}

void MainWindow::toggleTimingFromTray() {
    m_tray->items().startStopAction->setText(startStopCaption(meter()->startStop()));
}

void MainWindow::startLogViewer() {
    if (!LogViewer::start())
        Dialogs::message(this, LogViewer::cantStartMessage());
}

// The options dialog does not block the window; one at a time.
void MainWindow::showOptions() {
    if (!m_options) {
        m_options = new OptionsDialog(
            m_state, *meter(), m_prompts, [this](int topic) { showHelp(topic); }, this);
        m_options->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_options, &OptionsDialog::startStopChanged, this, &MainWindow::showStartStop);
        connect(m_options, &OptionsDialog::freeTimeLeftRequested, this,
                &MainWindow::showFreeTimeWindow);
        connect(m_options, &OptionsDialog::autoSelectRequested, this,
                &MainWindow::showAutoSelectEditor);
    }
    m_options->show();
    m_options->raise();
    m_options->activateWindow();
}

void MainWindow::showFreeTimeWindow() {
    FreeTimeDialog window(*meter(), m_options ? static_cast<QWidget*>(m_options) : this);
    ModalPrompts::exec(window);
}

void MainWindow::showAutoSelectEditor(int rate) {
    AutoSelectDialog editor(
        m_state, *meter(), rate, [this](int topic) { showHelp(topic); },
        m_options ? static_cast<QWidget*>(m_options) : this);
    ModalPrompts::exec(editor);
}

void MainWindow::showAbout() {
    if (!m_about) {
        m_about =
            new AboutBox({tr("About Linktally"), QStringLiteral("Linktally"),
                          tr("Keep track of how much money and time you spend on the Internet.,"),
                          QStringLiteral(LINKTALLY_VERSION), ProgramIcon::icon()},
                         this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
}

void MainWindow::showCalculator() {
    if (!m_calculator) {
        m_calculator = new Calculator(m_state.profile, meter()->state().rateIndex, this);
        m_calculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_calculator->show();
    m_calculator->raise();
}

void MainWindow::showHelp(int topic) {
    HelpWindow::showTopic(topic, this);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        showHelp(kF1HelpTopic);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Without a tray a hidden window could not be brought back: it stays shown.
void MainWindow::showUnlessHiddenOnStart() {
    const bool intoTheTray = m_state.profile.hideOnStart || m_state.startInTray;
    if (!intoTheTray || !QSystemTrayIcon::isSystemTrayAvailable())
        show();
}

// Without a tray a hidden window could not be brought back: it is
// minimised instead.
void MainWindow::hideToTray() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void MainWindow::explainHide() {
    m_c.hideButton->setToolTip(
        QSystemTrayIcon::isSystemTrayAvailable()
            ? QString()
            : tr("Minimises the window: this desktop has no system tray to hide it in."));
}

void MainWindow::startTimers() {
    m_fastTimer->start();
    m_slowTimer->start();
}

void MainWindow::unloadFor(UnloadMode mode) {
    if (m_unloaded)
        return;
    m_unloadMode = mode;
    close();
    // From inside the window's own close, while it asks the user, close()
    // does nothing; the end of the session can't wait for the answer.
    if (!m_unloaded && (mode == UnloadMode::SessionEnd || mode == UnloadMode::EndedFromOutside)) {
        closeDown();
        hide();
    }
    m_unloadMode = UnloadMode::CloseBox;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // The question may be open while the session ends and unloads the window.
    if (!mayClose(m_unloadMode) || m_unloaded) {
        event->setAccepted(m_unloaded);
        return;
    }
    closeDown();
    event->accept();
}

bool MainWindow::mayClose(UnloadMode mode) {
    if (mode == UnloadMode::SessionEnd || mode == UnloadMode::EndedFromOutside ||
        m_state.restartRequested)
        return true;
    return Dialogs::question(this, StartupMessages::closeQuestion(),
                             StartupMessages::closeQuestionTitle()) == QMessageBox::Yes;
}

void MainWindow::closeDown() {
    m_unloaded = true;
    m_fastTimer->stop();
    m_slowTimer->stop();
    // Nobody may be at the screen when the session ends.
    m_run.finish(m_unloadMode != UnloadMode::SessionEnd &&
                 m_unloadMode != UnloadMode::EndedFromOutside);
    if (m_tray)
        m_tray->hide();
    if (m_state.restartRequested)
        restartForProfileChange();
    Q_EMIT programEnded(0);
}

void MainWindow::restartForProfileChange() {
    const int error = startNewCopy(m_state.programPath);
    if (error != 0)
        Dialogs::message(this, StartupMessages::profileSwitchError(error), QMessageBox::Critical);
}
