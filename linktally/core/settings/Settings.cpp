// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "NumberText.h"
#include "RegistryStore.h"
#include "RegistryValues.h"
#include "SettingsPaths.h"
#include "SettingsSchema.h"

#include <cmath>

using namespace Registry;

// Passes the root first, the argument order RegistryValues::read takes.
RegistryValue readRegistryValue(const QString& keyPath, const QString& valueName, qint32 root) {
    return RegistryValues::read(root, keyPath, valueName);
}

void writeRegistryValue(const QString& keyPath, const QString& valueName, qint32 valueType,
                        const RegistryValue& value, qint32 root) {
    RegistryValues::write(root, keyPath, valueName, value, valueType);
}

SettingDefault::SettingDefault(double number)
    : m_text(NumberText::defaultNumberText(number)) {}

// The number is rounded to the nearest whole day before it becomes text, so 45123.6 is written as
// "45124" and a half day rounds away from zero.
SettingDefault SettingDefault::date(double dayNumber) {
    SettingDefault d;
    d.m_text = QString::number(qint64(std::round(NumberText::finiteOrZero(dayNumber))));
    return d;
}

// A missing value and an empty one are treated alike: both get the default, which is also written
// back so the next read finds it.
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

// The profile name is appended directly, with no separator added here.
QString Settings::profileKey(const QString& profileName) {
    return SettingsPaths::programKey() + profileName;
}

QString Settings::profileKey() const {
    return profileKey(m_profile);
}

QString Settings::sectionKey(const QString& profileName, const QString& section) const {
    return profileKey(profileName) + u'\\' + section;
}

namespace {

// Keys are normalized, then folded, so two spellings of the same key path give the same lookup
// text.
QString foldedKey(const QString& keyPath) {
    return RegistryStore::fold(RegistryStore::normalizedPath(keyPath));
}

std::pair<QString, QString> preloadedName(const QString& keyPath, const QString& valueName) {
    return {foldedKey(keyPath), RegistryStore::fold(valueName)};
}

QString baseValueName() {
    return SettingsSchema::programValue(SettingsSchema::kBase);
}

} // namespace

// Emplacing replaces any earlier preload. The base name is read only after the own key is loaded,
// so storedText already answers it from memory. The base's key is loaded only when it differs from
// the own key after folding, which skips a profile that names itself.
void Settings::preloadProfile() {
    m_preloaded.emplace();
    preloadKey(profileKey());
    m_preloaded->base = storedText(profileKey(), baseValueName());
    const QString& base = m_preloaded->base;
    if (!base.isEmpty() && foldedKey(profileKey(base)) != foldedKey(profileKey()))
        preloadKey(profileKey(base));
}

// Every value found below the key is stored under its folded key and folded name, so lookups
// ignore letter case.
void Settings::preloadKey(const QString& keyPath) {
    for (const RegistryStore::ValueInKey& found :
         RegistryStore::current().valuesBelow(HKEY_LOCAL_MACHINE, keyPath))
        m_preloaded->texts.insert(
            {found.keyFold, RegistryStore::fold(found.value.name)},
            RegistryValues::decode(found.value.type, found.value.data).toText());
}

// With a preload, a pair that was never loaded reads as an empty text, the same as a missing value
// in the store.
QString Settings::storedText(const QString& keyPath, const QString& valueName) const {
    if (!m_preloaded)
        return readRegistryValue(keyPath, valueName).toText();
    return m_preloaded->texts.value(preloadedName(keyPath, valueName));
}

QString Settings::baseProfile() const {
    return m_preloaded ? m_preloaded->base : storedText(profileKey(), baseValueName());
}

// Example: with Base "Home", a Charges value is read from Home's Charges key and, when found,
// copied into the own profile's key. Only CumulativeTotal (any letter case) skips the base.
QString Settings::readProfileSetting(const QString& section, const QString& valueName,
                                     const SettingDefault& defaultValue) {
    const QString base = baseProfile();
    const bool ownTotals =
        section.compare(QLatin1String(SettingsSchema::kCumulativeTotal), Qt::CaseInsensitive) == 0;
    QString text;
    if (ownTotals || base.isEmpty()) {
        text = storedText(sectionKey(m_profile, section), valueName);
    } else {
        text = storedText(sectionKey(base, section), valueName);
        if (!text.isEmpty())
            saveProfileSetting(section, valueName, text);
    }
    // Reached both when nothing is stored and when the base has no value, so the default always
    // ends up in the own key.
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

// Writes only to the own profile's key. The cache entry is refreshed only after a write that did
// not raise.
void Settings::saveProfileSetting(const QString& section, const QString& valueName,
                                  const QString& text) {
    const QString key = sectionKey(m_profile, section);
    writeRegistryValue(key, valueName, REG_SZ, text);
    // Read back as the store keeps it (a text with %NAME% in it is expanded).
    if (m_preloaded)
        m_preloaded->texts.insert(preloadedName(key, valueName),
                                  readRegistryValue(key, valueName).toText());
}
