// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../../core/metering/ScriptedPrompts.h"
#include "../../core/profiles/ReadOnlyStore.h"
#include "AppState.h"
#include "DayNumber.h"
#include "FakeClock.h"
#include "LogWriter.h"
#include "Meter.h"
#include "OptionsDialog.h"
#include "ProfileSettingsLoader.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "RegistryValues.h"
#include "ScriptedLine.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// The program as the options dialog finds it: a store in a private data
// folder holding the profiles and every setting of the profile in use (as
// the main window's load leaves it), the settings in memory, a meter on a
// fake clock and line, and a private autostart folder.
struct OptionsRig {
    TempDataFolder folder;
    QTemporaryDir config;
    AppState state;
    FakeClock clock;
    ScriptedLine line;
    ScriptedPrompts prompts;
    std::unique_ptr<LogWriter> log;
    std::unique_ptr<Meter> meter;
    QList<int> helpShown;

    explicit OptionsRig(const QStringList& profiles = {QStringLiteral("Default")}, int inUse = 1) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        StoredSettings::writeProfiles(profiles);
        state.profileNames = profiles;
        state.profileCount = qint16(profiles.size());
        state.selectProfile(inUse);
        ProfileSettingsLoader(state.settings, DayNumber::fromDate(clock.now().date()))
            .load(state.profile);
        log = std::make_unique<LogWriter>();
        meter = std::make_unique<Meter>(state.profile, state.settings, clock, line, prompts, *log);
    }
    ~OptionsRig() { qunsetenv("XDG_CONFIG_HOME"); }

    std::unique_ptr<OptionsDialog> open() {
        return std::make_unique<OptionsDialog>(state, *meter, prompts,
                                               [this](int topic) { helpShown << topic; });
    }

    QString stored(const QString& section, const QString& name) const {
        return StoredSettings::read(state.currentProfileName(), section, name);
    }

    // Every value of the store as "root|key|name" -> text.
    static QMap<QString, QString> dump() {
        QMap<QString, QString> out;
        const RegistryStore& store = RegistryStore::current();
        const std::function<void(qint32, const QString&)> walk = [&](qint32 root,
                                                                     const QString& key) {
            for (const RegistryStore::StoredValue& v : store.values(root, key))
                out.insert(QStringLiteral("%1|%2|%3").arg(root).arg(key, v.name),
                           RegistryValues::decode(v.type, v.data).toText());
            for (const QString& sub : store.subKeys(root, key))
                walk(root, key + u'\\' + sub);
        };
        for (const qint32 root : {Registry::HKEY_LOCAL_MACHINE, Registry::HKEY_CURRENT_USER})
            walk(root, QStringLiteral("Software"));
        return out;
    }
};

// Acts on the next modal window as soon as it is open (from inside its own
// event loop, where a test waiting outside would never get to it).
inline void whenModal(const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}
