// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "NumberText.h"
#include "RegistryValues.h"
#include "SettingsPaths.h"
#include "SettingsSchema.h"

#include <cmath>

using namespace Registry;

RegistryValue readRegistryValue(const QString& keyPath, const QString& valueName, qint32 root) {
    return RegistryValues::read(root, keyPath, valueName);
}

void writeRegistryValue(const QString& keyPath, const QString& valueName, qint32 valueType,
                        const RegistryValue& value, qint32 root) {
    RegistryValues::write(root, keyPath, valueName, value, valueType);
}

SettingDefault::SettingDefault(double number)
    : m_text(NumberText::defaultNumberText(number)) {}

SettingDefault SettingDefault::date(double dayNumber) {
    SettingDefault d;
    d.m_text = QString::number(qint64(std::round(NumberText::finiteOrZero(dayNumber))));
    return d;
}

QString Settings::readProgramSetting(const QString& valueName, const QString& defaultText) {
    const QString text = readRegistryValue(SettingsPaths::programKey(), valueName).toText();
    if (!text.isEmpty())
        return text;
    writeProgramSetting(valueName, defaultText);
    return defaultText;
}

void Settings::writeProgramSetting(const QString& valueName, const QString& text) {
    writeRegistryValue(SettingsPaths::programKey(), valueName, REG_SZ, text);
}

QString Settings::profileKey(const QString& profileName) {
    return SettingsPaths::programKey() + profileName;
}

QString Settings::profileKey() const {
    return profileKey(m_profile);
}

QString Settings::sectionKey(const QString& profileName, const QString& section) const {
    return profileKey(profileName) + u'\\' + section;
}

QString Settings::readProfileSetting(const QString& section, const QString& valueName,
                                     const SettingDefault& defaultValue) {
    const QString base =
        readRegistryValue(profileKey(), SettingsSchema::programValue(SettingsSchema::kBase))
            .toText();
    const bool ownTotals =
        section.compare(QLatin1String(SettingsSchema::kCumulativeTotal), Qt::CaseInsensitive) == 0;
    QString text;
    if (ownTotals || base.isEmpty()) {
        text = readRegistryValue(sectionKey(m_profile, section), valueName).toText();
    } else {
        text = readRegistryValue(sectionKey(base, section), valueName).toText();
        if (!text.isEmpty())
            saveProfileSetting(section, valueName, text);
    }
    if (text.isEmpty()) {
        text = defaultValue.text();
        saveProfileSetting(section, valueName, text);
    }
    return text;
}

double Settings::readProfileNumber(const QString& section, const QString& valueName,
                                   const SettingDefault& defaultValue) {
    return NumberText::parseStoredNumber(readProfileSetting(section, valueName, defaultValue));
}

void Settings::saveProfileSetting(const QString& section, const QString& valueName,
                                  const QString& text) {
    writeRegistryValue(sectionKey(m_profile, section), valueName, REG_SZ, text);
}
