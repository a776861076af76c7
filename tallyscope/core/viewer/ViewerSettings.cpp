#include "ViewerSettings.h"

#include "NumberText.h"
#include "ProgramKey.h"
#include "RegistryValues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxProfiles = 1000;

RegistryValue read(const QString& key, const QString& name, const RegistryValue& fallback) {
    return RegistryValues::read(Registry::HKEY_LOCAL_MACHINE, key, name, fallback);
}

QString viewerValueName(const QString& name) {
    return QStringLiteral("tallyscope\\") + name;
}

} // namespace

QString ViewerSettings::programKey() {
    return ProgramKey::path();
}

QStringList ViewerSettings::profileNames() {
    const double stored = NumberText::parseStoredNumber(
        read(programKey(), ProgramKey::kNumOfProfiles, ProgramKey::kDefaultProfileCount).toText());
    const int count = int(std::clamp(std::round(stored), 0.0, double(kMaxProfiles)));
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << read(programKey(), ProgramKey::profileNameValue(i),
                      ProgramKey::kDefaultProfileName)
                     .toText();
    return names;
}

QString ViewerSettings::currencySymbol(const QString& profile) {
    const QString section = programKey() + profile + u'\\' + QLatin1String(ProgramKey::kCountry);
    return read(section, ProgramKey::kCurrencySymbol, "$").toText();
}

QString ViewerSettings::firstProfileCurrencySymbol() {
    const QStringList names = profileNames();
    return names.isEmpty() ? QStringLiteral("$") : currencySymbol(names.first());
}

std::optional<QString> ViewerSettings::value(const QString& name) {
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
        if (m_writeFailure.isEmpty())
            m_writeFailure =
                QStringLiteral("Error %1 (%2)").arg(error.number()).arg(error.description());
    }
}
