// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct AppState;

// The options dialog's copy of the profile list. New Profile and Delete
// Profile change it; the dialog's OK makes it the program's list and stores
// it, Cancel drops it. Names compare exactly, letter case included.
class ProfileWorkingCopy {
public:
    enum class NameProblem { None, Empty, Duplicate, NotStorable };
    enum class DeleteCheck { NothingToDo, ProfileInUse, Allowed };

    // names: the program's list in order; positionInUse: the 1-based
    // position of the profile of this run (0 when none is chosen yet).
    ProfileWorkingCopy(const QStringList& names, int positionInUse);

    // Element 0 is the empty text; the profiles are at 1 to count.
    const QStringList& namesByPosition() const { return m_names; }
    int count() const { return int(m_names.size()) - 1; }
    // The profiles in order, without element 0.
    QStringList names() const { return m_names.mid(1); }

    // What is wrong with a new profile's name, already trimmed.
    NameProblem checkNewName(const QString& name) const;
    // Why the settings store (and so a backup of it) can't hold the keys of
    // a profile of that name: empty when it can.
    static QString storeProblem(const QString& name);
    // Creates the profile's key with Base = the name at baseIndex (the empty
    // text for 0), then adds the name at the end. A name that differs from a
    // listed one only in letter case shares that profile's key, which is
    // left as it is. Raises RegistryError when Base can't be written; the
    // copy is then unchanged.
    void addProfile(const QString& name, int baseIndex);

    // Whether the profile at a 1-based position (0: none selected) may go:
    // nothing happens without a selection or with one profile left, and the
    // profile in use stays.
    DeleteCheck checkDelete(int position) const;
    void removeProfile(int position);

    // Makes the copy the program's list (profileCount, profileNames, and
    // profileIndex following the profile in use to its new position), then
    // writes NumOfProfiles and ProfileName1... Raises RegistryError when a
    // write fails; the program's list in memory is the new one regardless.
    void commit(AppState& state) const;

private:
    QStringList m_names;
    int m_inUse;
};
