// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryTypes.h"
#include "RegistryValue.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

// Reads one registry value (HKEY_LOCAL_MACHINE unless a root is given); a
// missing value reads as empty. Never raises.
RegistryValue readRegistryValue(const QString& keyPath, const QString& valueName,
                                qint32 root = Registry::HKEY_LOCAL_MACHINE);
// Writes one registry value; raises RegistryError when the write fails.
void writeRegistryValue(const QString& keyPath, const QString& valueName, qint32 valueType,
                        const RegistryValue& value, qint32 root = Registry::HKEY_LOCAL_MACHINE);

// The default of a profile setting and the text it is written back as: a
// text as it stands, a number in the system's number form, a date as its
// whole day number.
class SettingDefault {
public:
    SettingDefault(const QString& text)
        : m_text(text) {}
    SettingDefault(const char* text)
        : m_text(QString::fromUtf8(text)) {}
    SettingDefault(double number);
    SettingDefault(int number)
        : SettingDefault(double(number)) {}
    static SettingDefault date(double dayNumber);

    QString text() const { return m_text; }

private:
    SettingDefault() = default;
    QString m_text;
};

// The settings routines of the program key and of the profile in use.
class Settings {
public:
    explicit Settings(const QString& currentProfile = QString())
        : m_profile(currentProfile) {}

    void setCurrentProfile(const QString& name) { m_profile = name; }
    QString currentProfile() const { return m_profile; }

    // A program value (REG_SZ in the program key); an empty one is replaced
    // by the default, which is written back.
    QString readProgramSetting(const QString& valueName, const QString& defaultText);
    void writeProgramSetting(const QString& valueName, const QString& text);

    // A setting of the profile in use, through its Base profile until the
    // first load; a missing or empty value reads as the default, which is
    // written into the profile's own key. Cumulative totals never come from
    // the base. Raises RegistryError only when writing back fails.
    QString readProfileSetting(const QString& section, const QString& valueName,
                               const SettingDefault& defaultValue);
    // parseStoredNumber of readProfileSetting.
    double readProfileNumber(const QString& section, const QString& valueName,
                             const SettingDefault& defaultValue);
    // Reads the stored values of the profile in use and of its Base profile
    // at once; until dropPreloadedProfile(), readProfileSetting answers from
    // them (and from what it writes back) instead of asking the store twice
    // for every setting.
    void preloadProfile();
    void dropPreloadedProfile() { m_preloaded.reset(); }
    // Writes REG_SZ text into the profile's own section key.
    void saveProfileSetting(const QString& section, const QString& valueName, const QString& text);

    // "Software\Brindle\Linktally\" + profile name.
    QString profileKey() const;
    static QString profileKey(const QString& profileName);
    // The key of a section of the profile in use.
    QString sectionKey(const QString& section) const { return sectionKey(m_profile, section); }

private:
    QString sectionKey(const QString& profileName, const QString& section) const;
    // A stored value as text, empty when missing.
    QString storedText(const QString& keyPath, const QString& valueName) const;
    void preloadKey(const QString& keyPath);
    QString baseProfile() const;

    struct Preloaded {
        QString base;
        // Texts by folded key path and folded value name.
        QHash<std::pair<QString, QString>, QString> texts;
    };

    QString m_profile;
    std::optional<Preloaded> m_preloaded;
};
