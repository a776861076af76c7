// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRun.h"

#include "AppState.h"
#include "Clock.h"
#include "DayNumber.h"
#include "LogWriter.h"
#include "Meter.h"
#include "ProfileSettingsLoader.h"
#include "RegistryError.h"
#include "RegistryTypes.h"
#include "RegistryValues.h"
#include "SettingsSchema.h"
#include "StartupMessages.h"
#include "UnloadSave.h"

MeterRun::MeterRun(AppState& state, Clock& clock, LineSource& line, UserPrompts& prompts,
                   ErrorReport showError)
    : m_state(state)
    , m_clock(clock)
    , m_line(line)
    , m_prompts(prompts)
    , m_showError(std::move(showError)) {}

MeterRun::~MeterRun() = default;

Meter& MeterRun::start() {
    m_loadErrors = {};
    m_state.dayNames = AppState::buildDayNames();
    loadSettings();
    forgetBaseProfile();
    // The meter starts with the rate the rules choose for now, the alarms
    // armed and the stored totals on show.
    buildMeter();
    return *m_meter;
}

void MeterRun::reportLoadError(qint32 number, const QString& description) {
    if (m_loadErrors.ok())
        m_showError(StartupMessages::loadError(number));
    m_loadErrors.add(number, description);
}

void MeterRun::loadSettings() {
    const LoadReport report =
        ProfileSettingsLoader(m_state.settings, DayNumber::fromDate(m_clock.now().date()))
            .load(m_state.profile);
    if (!report.ok())
        reportLoadError(report.firstNumber, report.firstDescription);
}

// Written only when there is something to forget: the store is not written
// on every start before the window shows.
void MeterRun::forgetBaseProfile() {
    const QString key = m_state.settings.profileKey();
    const QString name = SettingsSchema::programValue(SettingsSchema::kBase);
    const auto stored = RegistryValues::find(Registry::HKEY_LOCAL_MACHINE, key, name);
    if (stored && stored->type == Registry::REG_SZ && stored->value.toText().isEmpty())
        return;
    try {
        writeRegistryValue(key, name, Registry::REG_SZ, QString());
    } catch (const RegistryError& e) {
        reportLoadError(e.number(), e.description());
    }
}

void MeterRun::buildMeter() {
    m_log = std::make_unique<LogWriter>();
    m_meter = std::make_unique<Meter>(m_state.profile, m_state.settings, m_clock, m_line, m_prompts,
                                      *m_log);
    // Testing aid: a shorter write-back interval, so a test need not wait a minute.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("LINKTALLY_TOTALS_WRITEBACK_S", &ok);
    if (ok && seconds > 0)
        m_meter->setTotalsWriteBackSeconds(seconds);
}

// While the program runs, the meter writes the totals back now and then as
// they would be at exit, so a crash or a power cut loses at most a minute of
// metering; this is the last of those writes, with the session folded in.
void MeterRun::finish(bool personPresent) {
    // Nothing was loaded, so nothing may be written over the stored totals.
    if (!m_meter)
        return;
    // A timed connection is ended and logged (its comment may be asked for),
    // then the session folds into the cumulative totals and the free time.
    m_meter->closeSession();
    reportSaveErrors(
        UnloadSave::saveAtExit(m_meter->storeWriter(), m_state.profile, m_meter->state().rateIndex),
        personPresent);
}

void MeterRun::reportSaveErrors(const LoadReport& report, bool personPresent) {
    if (report.ok())
        return;
    const QString text = StartupMessages::saveError(report.firstNumber, report.firstDescription);
    if (personPresent)
        m_showError(text);
    else
        qWarning("%s", qUtf8Printable(text));
}
