// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterBus.h"

#include "Clock.h"
#include "DetectConnection.h"
#include "Meter.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

// The throttle, in seconds of the meter's clock: with the last PropertiesChanged at 10.0, the tick
// at 10.4 sends nothing and the tick at 11.0 sends whatever differs by then.
constexpr double kAnnounceEverySeconds = 1;

// The bus and error names are ASCII constants of the header; this makes QStrings of them for the
// QtDBus calls.
QString latin(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

MeterBus::MeterBus(Meter& meter, const ProfileSettings& settings, LineSource& line,
                   const Clock& clock, QString profile, QObject* parent)
    : QObject(parent)
    , m_meter(meter)
    , m_settings(settings)
    , m_line(line)
    , m_clock(clock)
    , m_profile(std::move(profile)) {
    // Filled before registerOn, so the properties can answer from the first call; announceChanges
    // does nothing yet because there is no bus.
    takeFigures();
    connect(&m_meter, &Meter::displayChanged, this, &MeterBus::takeFigures);
}

MeterBus::~MeterBus() {
    // Only an object that registered has anything to release; giving up the name lets a copy
    // queued for it take it over.
    if (!m_bus)
        return;
    m_bus->unregisterService(latin(kService));
    m_bus->unregisterObject(latin(kPath));
}

std::optional<QString> MeterBus::registerOn(QDBusConnection bus) {
    if (!bus.isConnected())
        return tr("there is no session bus (%1)").arg(bus.lastError().message());
    // The object goes on first and the name is claimed only after it, so a failed claim takes the
    // object off again and leaves nothing behind.
    if (!bus.registerObject(latin(kPath), latin(kInterface), this,
                            QDBusConnection::ExportScriptableSlots |
                                QDBusConnection::ExportAllProperties))
        return tr("the object %1 is taken on the session bus").arg(latin(kPath));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim =
        bus.interface()->registerService(latin(kService), QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!claim.isValid()) {
        bus.unregisterObject(latin(kPath));
        return tr("the name %1 can't be had on the session bus (%2)")
            .arg(latin(kService), claim.error().message());
    }
    // The figures of this moment count as already told and the clock starts here, so the first
    // PropertiesChanged comes a second later at the soonest, naming only what changed since.
    m_bus = bus;
    m_announced = m_shown;
    m_announcedAt = m_clock.secondsCounter();
    // A queued claim still keeps the object and the bus.
    if (claim.value() == QDBusConnectionInterface::ServiceQueued)
        return tr("the name %1 is held by another copy of Linktally on the session "
                  "bus; this copy takes it over when that one ends")
            .arg(latin(kService));
    return std::nullopt;
}

void MeterBus::takeFigures() {
    m_shown = MeterFigures::of(m_meter, m_settings, m_profile);
    announceChanges();
}

void MeterBus::announceChanges() {
    if (!m_bus)
        return;
    const double now = m_clock.secondsCounter();
    if (m_announcedAt && now - *m_announcedAt < kAnnounceEverySeconds)
        return;
    // Every property equal to the last announcement is dropped: if only SessionSeconds and
    // SessionMoney moved, the signal carries those two.
    const QVariantMap before = m_announced.toProperties();
    QVariantMap changed = m_shown.toProperties();
    changed.removeIf([&](const auto& p) { return before.value(p.key()) == p.value(); });
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(latin(kPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments of the standard signal: the interface name, the changed properties, and an
    // empty list of invalidated ones.
    signal << latin(kInterface) << changed << QStringList();
    m_bus->send(signal);
    m_announced = m_shown;
    m_announcedAt = now;
}

void MeterBus::ShowWindow() {
    Q_EMIT showWindowRequested();
}

void MeterBus::HangUp() {
    // An empty string from hangUp means the line was hung up.
    const QString failure = hangUp(m_line);
    if (!failure.isEmpty())
        refuse(kErrorHangUpFailed, failure);
}

void MeterBus::StartTiming() {
    setTiming(true);
}

void MeterBus::StopTiming() {
    setTiming(false);
}

void MeterBus::setTiming(bool on) {
    if (m_settings.detectAutomatically) {
        refuse(kErrorNotManual,
               tr("Linktally detects connections by itself in this profile; timing "
                  "can be started and stopped only in manual mode."));
        return;
    }
    if (!m_meter.trayReady()) {
        refuse(kErrorBusy, tr("Linktally is waiting for an answer in one of its "
                              "windows; try again once it is closed."));
        return;
    }
    // Asking for the state timing already has does nothing and emits nothing.
    if (m_meter.state().timing != on)
        Q_EMIT timingToggled(m_meter.startStop());
}

void MeterBus::refuse(const char* errorName, const QString& message) {
    // Only a call that came over the bus gets the error reply; a direct C++ call is refused
    // silently.
    if (calledFromDBus())
        sendErrorReply(latin(errorName), message);
}
