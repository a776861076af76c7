/*
 * The main window builds the meter on load, mirrors the meter's display in its controls and saves
 * the totals when it closes. Form_Load runs in a fixed order: it sets the layout for the profile
 * count, loads the settings, clears the Base value, creates the log writer and the meter, shows
 * the window and tray, and only then starts the two timers, so no tick reaches a meter that does
 * not yet exist. The meter's signals refresh the labels, the rate list and the tray tooltip. Every
 * close passes through closeEvent, which reads the m_unloadMode set by unloadFor, and m_unloaded
 * keeps a second unload from running.
 */
#include "frmMain.h"

#include "AppState.h"
#include "Clock.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "LogWriter.h"
#include "Meter.h"
#include "ProfileSettingsLoader.h"
#include "RegistryError.h"
#include "RegistryTypes.h"
#include "RestartProgram.h"
#include "Settings.h"
#include "StartupMessages.h"
#include "Twips.h"
#include "UnloadSave.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

// Tops of the button frame in twips, turned into pixels for this window by Twips::toPixels; the
// larger one applies whenever frameProfile is shown.
constexpr int kButtonsTopOneProfile = 4560;
constexpr int kButtonsTopSeveralProfiles = 5520;
// Timer1 fires every 500 ms and hands the meter the rate name selected in the combo; Timer2 fires
// every 2000 ms.
constexpr int kFastTickMs = 500;
constexpr int kSlowTickMs = 2000;

// Drawn at run time as a 32x32 pixmap with a transparent fill, so only the circle and the letter
// are painted.
QIcon placeholderTrayIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.setPen(QColor(0xf2, 0xb1, 0x34));
    painter.drawEllipse(1, 1, 30, 30);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("L"));
    return QIcon(pixmap);
}

} // namespace

frmMain::frmMain(AppState& state, Clock& clock, LineSource& line, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_c(MainWindowControls::create(this))
    , m_clock(clock)
    , m_line(line)
    , m_prompts(this)
    , m_timer1(new QTimer(this))
    , m_timer2(new QTimer(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Dialogs::programTitle());
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kFastTickMs);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kSlowTickMs);
    // Both lambdas dereference m_meter, which startMeter creates; the timers are started only at
    // the end of Form_Load, after it exists.
    connect(m_timer1, &QTimer::timeout, this, [this] { m_meter->Timer1(m_c.Rate->currentText()); });
    connect(m_timer2, &QTimer::timeout, this, [this] { m_meter->Timer2(); });
    // Setting RestartRequested before closing makes Form_QueryUnload close without asking and
    // makes Form_Unload start a new copy.
    connect(m_c.cmdChangeProfile, &QPushButton::clicked, this, [this] {
        m_state.RestartRequested = true;
        unloadFor(UnloadMode::Code);
    });
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    // Cleared so that the first error of this load gets a message box again.
    m_loadErrors = {};
    // Kept hidden while loading; showUnlessHiddenOnStart decides visibility once the tray icon
    // exists.
    hide();
    layoutForProfileCount();
    m_c.lblCurrentProfile->setText(m_state.currentProfileName());
    m_state.DayNames = AppState::buildDayNames();
    loadSettings();
    forgetBaseProfile();
    // The meter starts with the rate the rules choose for now, the alarms
    // armed and the stored totals on show.
    startMeter();
    // Q_EMIT loaded comes before startTimers, so anything connected to it runs before the first
    // tick.
    showDetectionMode();
    showTrayIcon();
    showUnlessHiddenOnStart();
    Q_EMIT loaded();
    startTimers();
}

void frmMain::layoutForProfileCount() {
    // Only a count of exactly 1 gives the compact layout; any other count, 0 included, gives the
    // tall one with the profile frame.
    const bool oneProfile = m_state.ProfileCount == 1;
    const int buttonsTop = oneProfile ? kButtonsTopOneProfile : kButtonsTopSeveralProfiles;
    m_c.frameButtons->move(m_c.frameButtons->x(), Twips::toPixels(buttonsTop, this));
    m_c.frameProfile->setVisible(!oneProfile);
    setFixedSize(Twips::toPixels(MainWindowControls::kWidthTwips, this),
                 Twips::toPixels(oneProfile ? kHeightOneProfile : kHeightSeveralProfiles, this));
}

void frmMain::reportLoadError(qint32 number, const QString& description) {
    // m_loadErrors.ok() holds until the first add, so only the first error opens a dialog. For
    // example, with two failures one box shows and both are recorded.
    if (m_loadErrors.ok()) Dialogs::message(this, StartupMessages::loadError(number), QMessageBox::Critical);
    m_loadErrors.add(number, description);
}

void frmMain::loadSettings() {
    // The loader gets today's day number as the injected clock sees it, so date-dependent settings
    // follow the same clock as the meter.
    const LoadReport report = ProfileSettingsLoader(m_state.settings, DayNumber::fromDate(m_clock.now().date())).load(m_state.Profile);
    if (!report.ok()) reportLoadError(report.firstNumber, report.firstDescription);
}

void frmMain::forgetBaseProfile() {
    try {
        // Writes an empty string as Base under the profile key; a RegistryError is reported like a
        // load error and loading goes on.
        WriteRegistryValue(m_state.settings.profileKey(), QStringLiteral("Base"), Registry::REG_SZ, QString());
    } catch (const RegistryError& e) {
        reportLoadError(e.number(), e.description());
    }
}

void frmMain::startMeter() {
    // m_log is declared before m_meter, so the meter, which gets *m_log, is destroyed before the
    // writer it uses.
    m_log = std::make_unique<LogWriter>();
    m_meter = std::make_unique<Meter>(m_state.Profile, m_state.settings, m_clock, m_line, m_prompts, *m_log);
    connect(m_meter.get(), &Meter::displayChanged, this, &frmMain::showDisplay);
    connect(m_meter.get(), &Meter::rateListChanged, this, &frmMain::fillRateList);
    connect(m_meter.get(), &Meter::hideRequested, this, &frmMain::hideToTray);
    // Called directly once because the connections above only deliver later changes.
    fillRateList();
    showDisplay();
}

void frmMain::showDisplay() {
    const MeterDisplay& d = m_meter->display();
    m_c.Time->setText(d.Time);
    m_c.Money->setText(d.Money);
    m_c.CTime->setText(d.CTime);
    m_c.CMoney->setText(d.CMoney);
    m_c.LastResetLabel->setText(d.LastResetLabel);
    m_c.Cost->setText(d.Cost);
    m_c.lblFreeTimeLeft->setText(d.lblFreeTimeLeft);
    m_c.LblISPCostPerHour->setText(d.LblISPCostPerHour);
    // Setting the title only when it differs spares a window update on every tick that leaves the
    // caption unchanged.
    if (windowTitle() != d.Caption) setWindowTitle(d.Caption);
    // On the first call from startMeter there is no tray yet; showTrayIcon then sets the tooltip
    // itself.
    if (m_tray) m_tray->setToolTip(d.TrayTooltip);
}

void frmMain::fillRateList() {
    const MeterDisplay& d = m_meter->display();
    // The combo is rebuilt and then set to d.Rate, because Timer1 reads its current text on every
    // tick.
    m_c.Rate->clear();
    m_c.Rate->addItems(d.RateNames);
    m_c.Rate->setCurrentText(d.Rate);
}

void frmMain::showDetectionMode() {
    // Only for automatic detection: the button is disabled and reads Auto; otherwise it is left as
    // it is.
    if (!m_state.Profile.Auto) return;
    m_c.StartStop->setEnabled(false);
    m_c.StartStop->setText(QStringLiteral("Auto"));
}

void frmMain::showTrayIcon() {
    // Created once; later calls only show the existing icon.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(placeholderTrayIcon(), this);
        m_tray->setObjectName(QStringLiteral("ZTray"));
        m_tray->setToolTip(m_meter->display().TrayTooltip);
    }
    m_tray->show();
}

// Without a tray a hidden window could not be brought back: it stays shown.
void frmMain::showUnlessHiddenOnStart() {
    if (!m_state.Profile.HideOnStart || !QSystemTrayIcon::isSystemTrayAvailable()) show();
}

void frmMain::hideToTray() {
    // Without a tray the window stays shown, for the same reason as at start.
    if (QSystemTrayIcon::isSystemTrayAvailable()) hide();
}

void frmMain::startTimers() {
    m_timer1->start();
    m_timer2->start();
}

void frmMain::unloadFor(UnloadMode mode) {
    // After an unload this does nothing.
    if (m_unloaded) return;
    m_unloadMode = mode;
    // close() runs closeEvent at once, which reads m_unloadMode; resetting it afterwards makes a
    // later title-bar close count as ControlMenu again.
    close();
    m_unloadMode = UnloadMode::ControlMenu;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Once unloaded, any further close is accepted without asking or saving again.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // The question may be open while the session ends and unloads the window.
    if (!Form_QueryUnload(m_unloadMode) || m_unloaded) {
        // Refused unless the window was unloaded while the question was open; a refused close
        // leaves it open and running.
        event->setAccepted(m_unloaded);
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmMain::Form_QueryUnload(UnloadMode mode) {
    // SessionEnd, TaskManager and a profile restart close without asking; ControlMenu and Code
    // close only on Yes.
    if (mode == UnloadMode::SessionEnd || mode == UnloadMode::TaskManager || m_state.RestartRequested) return true;
    return Dialogs::question(this, StartupMessages::closeQuestion(), StartupMessages::closeQuestionTitle()) ==
           QMessageBox::Yes;
}

void frmMain::Form_Unload() {
    // Set first so that a close arriving during the saving or its dialogs takes the early path in
    // closeEvent.
    m_unloaded = true;
    m_timer1->stop();
    m_timer2->stop();
    // Nothing was loaded, so nothing may be written over the stored totals.
    if (m_meter) saveRunningTotals();
    if (m_tray) m_tray->hide();
    // programEnded(0) is emitted even when starting the new copy failed.
    if (m_state.RestartRequested) restartForProfileChange();
    Q_EMIT programEnded(0);
}

void frmMain::saveRunningTotals() {
    // The charge-rate save comes first; the totals are saved only after CloseSession has folded
    // the session into them.
    LoadReport errors = UnloadSave::SaveChargeRate(m_state.settings, m_meter->state().RateIndex);
    // A timed connection is ended and logged (its comment may be asked for),
    // then the session folds into the cumulative totals and the free time.
    m_meter->CloseSession();
    const LoadReport totals = UnloadSave::SaveTotals(m_state.settings, m_state.Profile);
    // The rate's errors win: totals' errors are reported only when the rate saved cleanly; for
    // example, if both fail, the rate's failure is shown.
    if (errors.ok()) errors = totals;
    reportSaveErrors(errors);
}

void frmMain::reportSaveErrors(const LoadReport& report) {
    if (report.ok()) return;
    const QString text = StartupMessages::saveError(report.firstNumber, report.firstDescription);
    // Nobody may be at the screen when the session ends.
    if (m_unloadMode == UnloadMode::SessionEnd || m_unloadMode == UnloadMode::TaskManager)
        qWarning("%s", qUtf8Printable(text));
    else
        Dialogs::message(this, text, QMessageBox::Critical);
}

void frmMain::restartForProfileChange() {
    // A non-zero result is shown in a message box; 0 means the new copy started.
    const int error = StartNewCopy(m_state.ProgramPath);
    if (error != 0) Dialogs::message(this, StartupMessages::profileSwitchError(error), QMessageBox::Critical);
}
