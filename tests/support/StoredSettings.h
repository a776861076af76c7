// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryTypes.h"
#include "Settings.h"

#include <QStringList>

// Reads and writes settings the way the program stores them, for tests that
// prepare a store or check what a run left in it (link lt_settings).
namespace StoredSettings {

inline QString read(const QString& profile, const QString& section, const QString& name) {
    return readRegistryValue(Settings::profileKey(profile) + u'\\' + section, name).toText();
}

inline void write(const QString& profile, const QString& section, const QString& name,
                  const QString& text) {
    Settings(profile).saveProfileSetting(section, name, text);
}

// NumOfProfiles and ProfileName1.. for these names.
inline void writeProfiles(const QStringList& names) {
    Settings settings;
    settings.writeProgramSetting(QStringLiteral("NumOfProfiles"), QString::number(names.size()));
    for (int i = 0; i < names.size(); ++i)
        settings.writeProgramSetting(QStringLiteral("ProfileName%1").arg(i + 1), names.at(i));
}

} // namespace StoredSettings
