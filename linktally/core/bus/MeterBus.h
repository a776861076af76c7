// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeterFigures.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

#include <optional>

class Clock;
class LineSource;
class Meter;
struct ProfileSettings;

// The running meter on the session bus, for scripts and panels: its figures
// as properties of one object (dist/dbus/ holds its interface), and the
// commands ShowWindow, HangUp, StartTiming and StopTiming.
// PropertiesChanged names only what changed, at most once a second of the
// meter's clock: changes within the second go out with the first tick
// after it. The properties hold the figures of the meter's last tick, all of
// one moment, as the window shows them.
class MeterBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.linktally.Meter")
    Q_PROPERTY(QString Profile READ profile)
    Q_PROPERTY(bool Timing READ timing)
    Q_PROPERTY(QString Connection READ connection)
    Q_PROPERTY(double SessionSeconds READ sessionSeconds)
    Q_PROPERTY(double SessionMoney READ sessionMoney)
    Q_PROPERTY(double CumulativeSeconds READ cumulativeSeconds)
    Q_PROPERTY(double CumulativeMoney READ cumulativeMoney)
    Q_PROPERTY(QString Currency READ currency)
    Q_PROPERTY(QString Rate READ rate)
    Q_PROPERTY(bool FreeTimeUnlimited READ freeTimeUnlimited)
    Q_PROPERTY(double FreeTimeLeft READ freeTimeLeft)
public:
    static constexpr char kService[] = "io.github.linktally.Linktally";
    static constexpr char kPath[] = "/io/github/linktally/Meter";
    static constexpr char kInterface[] = "io.github.linktally.Meter";
    static constexpr char kErrorNotManual[] = "io.github.linktally.Error.NotManual";
    static constexpr char kErrorBusy[] = "io.github.linktally.Error.Busy";
    static constexpr char kErrorHangUpFailed[] = "io.github.linktally.Error.HangUpFailed";

    // settings are the meter's profile settings, line the line it watches.
    MeterBus(Meter& meter, const ProfileSettings& settings, LineSource& line, const Clock& clock,
             QString profile, QObject* parent = nullptr);
    ~MeterBus() override;

    // Puts the object and the name on bus; what the person should know of it
    // is returned (nothing when all went well). When the name is held by
    // another copy (one still closing after a profile change, or another
    // seat's) this one queues for it and takes it when that one lets go.
    // When there is no bus nothing is left on it and isOnBus() is false.
    std::optional<QString> registerOn(QDBusConnection bus);
    bool isOnBus() const { return m_bus.has_value(); }

    const MeterFigures& figures() const { return m_shown; }

    QString profile() const { return m_shown.profile; }
    bool timing() const { return m_shown.timing; }
    QString connection() const { return m_shown.connection; }
    double sessionSeconds() const { return m_shown.sessionSeconds; }
    double sessionMoney() const { return m_shown.sessionMoney; }
    double cumulativeSeconds() const { return m_shown.cumulativeSeconds; }
    double cumulativeMoney() const { return m_shown.cumulativeMoney; }
    QString currency() const { return m_shown.currency; }
    QString rate() const { return m_shown.rate; }
    bool freeTimeUnlimited() const { return m_shown.freeTimeUnlimited; }
    double freeTimeLeft() const { return m_shown.freeTimeLeft; }

    // The bus methods. QtDBus names a method after its slot, and the
    // interface spells them the D-Bus way: hence their capitals.
public Q_SLOTS:
    Q_SCRIPTABLE void ShowWindow(); // NOLINT(readability-identifier-naming)
    // Hangs up every connection of the line, as the countdown's "Disconnect
    // Now" does; its message comes back as an error when that fails.
    Q_SCRIPTABLE void HangUp(); // NOLINT(readability-identifier-naming)
    // Manual detection only; refused with kErrorNotManual otherwise.
    Q_SCRIPTABLE void StartTiming(); // NOLINT(readability-identifier-naming)
    Q_SCRIPTABLE void StopTiming();  // NOLINT(readability-identifier-naming)

Q_SIGNALS:
    void showWindowRequested();
    // StartTiming or StopTiming started or ended timing.
    void timingToggled(bool timing);

private:
    void takeFigures();
    void announceChanges();
    void setTiming(bool on);
    void refuse(const char* errorName, const QString& message);

    Meter& m_meter;
    const ProfileSettings& m_settings;
    LineSource& m_line;
    const Clock& m_clock;
    QString m_profile;
    std::optional<QDBusConnection> m_bus;
    MeterFigures m_shown;                // as of the meter's last tick
    MeterFigures m_announced;            // as PropertiesChanged last told them
    std::optional<double> m_announcedAt; // the clock's seconds counter
};
