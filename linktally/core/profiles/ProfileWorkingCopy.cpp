// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileWorkingCopy.h"

#include "AppState.h"
#include "ProfileList.h"
#include "RegistryNames.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "SettingsSchema.h"

ProfileWorkingCopy::ProfileWorkingCopy(const QStringList& names, int positionInUse)
    : m_names(QStringList{QString()} + names)
    , m_inUse(positionInUse) {}

ProfileWorkingCopy::NameProblem ProfileWorkingCopy::checkNewName(const QString& name) const {
    if (name.isEmpty())
        return NameProblem::Empty;
    if (names().contains(name, Qt::CaseSensitive))
        return NameProblem::Duplicate;
    if (!storeProblem(name).isEmpty())
        return NameProblem::NotStorable;
    return NameProblem::None;
}

QString ProfileWorkingCopy::storeProblem(const QString& name) {
    // The profile's settings sit in keys one level below its own.
    return RegistryNames::keyPathProblem(
        RegistryStore::normalizedPath(Settings::profileKey(name) + QStringLiteral("\\Section")));
}

void ProfileWorkingCopy::addProfile(const QString& name, int baseIndex) {
    // Keys compare without regard to letter case: a name that differs from a
    // listed one only in case shares that profile's key, and a Base written
    // there would replace that profile's settings on its next load.
    if (names().contains(name, Qt::CaseInsensitive)) {
        m_names.append(name);
        return;
    }
    const QString base = baseIndex >= 1 && baseIndex <= count() ? m_names.at(baseIndex) : QString();
    writeRegistryValue(Settings::profileKey(name),
                       SettingsSchema::programValue(SettingsSchema::kBase), Registry::REG_SZ, base);
    m_names.append(name);
}

ProfileWorkingCopy::DeleteCheck ProfileWorkingCopy::checkDelete(int position) const {
    if (position < 1 || position > count() || count() == 1)
        return DeleteCheck::NothingToDo;
    if (position == m_inUse)
        return DeleteCheck::ProfileInUse;
    return DeleteCheck::Allowed;
}

void ProfileWorkingCopy::removeProfile(int position) {
    if (checkDelete(position) != DeleteCheck::Allowed)
        return;
    m_names.removeAt(position);
    if (position < m_inUse)
        --m_inUse;
}

void ProfileWorkingCopy::commit(AppState& state) const {
    state.profileCount = qint16(count());
    state.profileNames = names();
    state.profileIndex = qint16(m_inUse);
    ProfileList{state.profileNames}.write(state.settings);
}
