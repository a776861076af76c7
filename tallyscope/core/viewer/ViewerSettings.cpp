// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewerSettings.h"

#include "NumberText.h"
#include "ProgramKey.h"
#include "RegistryValues.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Caps the profile count read from the store, which profileNames() clamps into 0 to 1000.
constexpr int kMaxProfiles = 1000;

// Every read in this file goes through here, so all of them look under HKEY_LOCAL_MACHINE.
RegistryValue read(const QString& key, const QString& name, const RegistryValue& fallback) {
    return RegistryValues::read(Registry::HKEY_LOCAL_MACHINE, key, name, fallback);
}

// As linktally reads its UnlimitedTime flag: "True"/"False" or a number,
// non-zero meaning no limit; a text that is neither keeps the default.
bool unlimited(const QString& flag) {
    // Only "false", in any letter case, is checked before the number parse. So "True", "yes" or
    // any other text that is not a number comes out as unlimited, and "0" comes out as limited.
    if (flag.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = NumberText::fixDecimalSeparator(flag.trimmed()).toDouble(&isNumber);
    return !isNumber || number != 0;
}

// For example, the name "Cost" becomes the single value name tallyscope\Cost in the program key,
// not a value in a subkey.
QString viewerValueName(const QString& name) {
    return QStringLiteral("tallyscope\\") + name;
}

} // namespace

QString ViewerSettings::programKey() {
    return ProgramKey::path();
}

QStringList ViewerSettings::profileNames() {
    // The stored count is rounded and then clamped. For example, "2.6" gives 3 profiles, "-4"
    // gives none, and 5000 gives 1000.
    const double stored = NumberText::parseStoredNumber(
        read(programKey(), ProgramKey::kNumOfProfiles, ProgramKey::kDefaultProfileCount).toText());
    const int count = int(std::clamp(std::round(stored), 0.0, double(kMaxProfiles)));
    QStringList names;
    // Profile names are numbered from 1, so a count of 3 reads names 1, 2 and 3.
    for (int i = 1; i <= count; ++i)
        names << read(programKey(), ProgramKey::profileNameValue(i),
                      ProgramKey::kDefaultProfileName)
                     .toText();
    return names;
}

QString ViewerSettings::currencySymbol(const QString& profile) {
    // The symbol is read only from this profile's own Country section; no other profile is
    // consulted.
    const QString section = programKey() + profile + u'\\' + QLatin1String(ProgramKey::kCountry);
    return read(section, ProgramKey::kCurrencySymbol, "$").toText();
}

QString ViewerSettings::firstProfileCurrencySymbol() {
    const QStringList names = profileNames();
    // The "$" default also covers an empty profile list, where there is no first name to look up.
    return names.isEmpty() ? QStringLiteral("$") : currencySymbol(names.first());
}

std::optional<double> ViewerSettings::freeTimePerMonth(const QString& profile) {
    const QString section = programKey() + profile + u'\\' + QLatin1String(ProgramKey::kIspCharges);
    // The unlimited flag is checked first, so an unlimited profile never has its free-time value
    // read.
    if (unlimited(
            read(section, ProgramKey::kUnlimitedTime, ProgramKey::kUnlimitedTimeDefault).toText()))
        return std::nullopt;
    const double seconds = NumberText::parseStoredNumber(
        read(section, ProgramKey::kFreeTimePerMonth, QStringLiteral("0")).toText());
    // Zero, negative, NaN and infinite values all give nothing. For example, the default "0" means
    // no allowance.
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

std::optional<QString> ViewerSettings::value(const QString& name) {
    // With an empty fallback, a missing value and an empty value both end up as nothing.
    const QString text = read(programKey(), viewerValueName(name), {}).toText();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<int> ViewerSettings::twips(const QString& name) {
    const std::optional<QString> text = value(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // The bound of 1e8 keeps the rounded number well inside the int range. For example, "1440.6"
    // gives 1441.
    const double number = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 1.0e8)
        return std::nullopt;
    return int(std::lround(number));
}

void ViewerSettings::setValue(const QString& name, const QString& text) {
    try {
        RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, programKey(), viewerValueName(name),
                              text, Registry::REG_SZ);
    } catch (const RegistryError& error) {
        // Only the first failure is kept, so the window reports one error even when many writes
        // fail.
        if (m_writeFailure.isEmpty())
            m_writeFailure = QCoreApplication::translate("ViewerSettings", "Error %1 (%2)")
                                 .arg(error.number())
                                 .arg(error.description());
    }
}
