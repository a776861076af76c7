#include "frmMain.h"

#include "AppState.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "DisplayFormats.h"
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
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

constexpr int kButtonsTopOneProfile = 4560;
constexpr int kButtonsTopSeveralProfiles = 5520;
constexpr int kFastTickMs = 500;
constexpr int kSlowTickMs = 2000;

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

double today() { return DayNumber::fromDate(QDate::currentDate()); }

} // namespace

frmMain::frmMain(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_c(MainWindowControls::create(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Dialogs::programTitle());
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(kFastTickMs);
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(kSlowTickMs);
    connect(m_c.cmdChangeProfile, &QPushButton::clicked, this, [this] {
        m_state.RestartRequested = true;
        unloadFor(UnloadMode::Code);
    });
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    m_loadErrors = {};
    hide();
    layoutForProfileCount();
    m_c.lblCurrentProfile->setText(m_state.currentProfileName());
    m_state.TrayReady = true;
    m_state.DayNames = AppState::buildDayNames();
    loadSettings();
    forgetBaseProfile();
    showStoredTotals();
    fillRateList();
    showRate();
    if (m_state.Profile.Auto) {
        m_c.StartStop->setEnabled(false);
        m_c.StartStop->setText(QStringLiteral("Auto"));
    }
    m_state.Profile.AlarmSounded = false;
    showTrayIcon();
    showFreeTimeLabels();
    showUnlessHiddenOnStart();
    Q_EMIT loaded();
    startTimers();
}

void frmMain::layoutForProfileCount() {
    const bool oneProfile = m_state.ProfileCount == 1;
    const int buttonsTop = oneProfile ? kButtonsTopOneProfile : kButtonsTopSeveralProfiles;
    m_c.frameButtons->move(m_c.frameButtons->x(), Twips::toPixels(buttonsTop, this));
    m_c.frameProfile->setVisible(!oneProfile);
    setFixedSize(Twips::toPixels(MainWindowControls::kWidthTwips, this),
                 Twips::toPixels(oneProfile ? kHeightOneProfile : kHeightSeveralProfiles, this));
}

void frmMain::reportLoadError(qint32 number, const QString& description) {
    if (m_loadErrors.ok()) Dialogs::message(this, StartupMessages::loadError(number), QMessageBox::Critical);
    m_loadErrors.add(number, description);
}

void frmMain::loadSettings() {
    const LoadReport report = ProfileSettingsLoader(m_state.settings, today()).load(m_state.Profile);
    if (!report.ok()) reportLoadError(report.firstNumber, report.firstDescription);
}

void frmMain::forgetBaseProfile() {
    try {
        WriteRegistryValue(m_state.settings.profileKey(), QStringLiteral("Base"), Registry::REG_SZ, QString());
    } catch (const RegistryError& e) {
        reportLoadError(e.number(), e.description());
    }
}

QString frmMain::money(double amount) const {
    return DisplayFormats::FormatMoney(amount, 1, m_state.Profile.CurrencySymbol);
}

void frmMain::showStoredTotals() {
    const ProfileSettings& p = m_state.Profile;
    m_c.CMoney->setText(money(p.CumulativeMoney));
    m_c.CTime->setText(DisplayFormats::FormatDuration(p.CumulativeTime));
    m_c.LastResetLabel->setText(QLocale().toString(DayNumber::toDate(p.CumulativeLastReset), QLocale::ShortFormat));
    m_c.Money->setText(money(0));
    m_c.Time->setText(DisplayFormats::FormatDuration(0));
}

void frmMain::fillRateList() {
    m_c.Rate->clear();
    for (const ChargeRate& rate : m_state.Profile.ChargeRates) m_c.Rate->addItem(rate.Name);
}

void frmMain::showRate() {
    const ChargeRate& rate = m_state.Profile.rate(m_rateIndex);
    m_c.Rate->setCurrentText(rate.Name);
    m_c.Cost->setText(money(rate.Amount));
}

void frmMain::showTrayIcon() {
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(placeholderTrayIcon(), this);
        m_tray->setObjectName(QStringLiteral("ZTray"));
        m_tray->setToolTip(Dialogs::programTitle());
    }
    m_tray->show();
}

void frmMain::showFreeTimeLabels() {
    if (m_state.Profile.UnlimitedTime) m_c.lblFreeTimeLeft->setText(QStringLiteral("Unlimited"));
    m_c.LblISPCostPerHour->setText(money(m_state.Profile.CostPerHour));
}

void frmMain::showUnlessHiddenOnStart() {
    // Without a tray a hidden window could not be brought back.
    const bool hidden = m_state.Profile.HideOnStart && QSystemTrayIcon::isSystemTrayAvailable();
    if (!hidden) show();
}

void frmMain::startTimers() {
    m_timer1.start();
    m_timer2.start();
}

void frmMain::unloadFor(UnloadMode mode) {
    if (m_unloaded) return;
    m_unloadMode = mode;
    close();
    m_unloadMode = UnloadMode::ControlMenu;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload(m_unloadMode)) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmMain::Form_QueryUnload(UnloadMode mode) {
    if (mode == UnloadMode::SessionEnd || mode == UnloadMode::TaskManager || m_state.RestartRequested) return true;
    return Dialogs::question(this, StartupMessages::closeQuestion(), StartupMessages::closeQuestionTitle()) ==
           QMessageBox::Yes;
}

void frmMain::Form_Unload() {
    m_unloaded = true;
    m_timer1.stop();
    m_timer2.stop();
    LoadReport saveErrors = UnloadSave::SaveChargeRate(m_state.settings, m_rateIndex);
    const LoadReport totals = UnloadSave::SaveTotals(m_state.settings, m_state.Profile);
    if (saveErrors.ok()) saveErrors = totals;
    reportSaveErrors(saveErrors);
    if (m_tray) m_tray->hide();
    if (m_state.RestartRequested) restartForProfileChange();
    Q_EMIT programEnded(0);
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
    const int error = StartNewCopy(m_state.ProgramPath);
    if (error != 0) Dialogs::message(this, StartupMessages::profileSwitchError(error), QMessageBox::Critical);
}
