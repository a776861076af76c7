// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class Settings;

// The profiles of the program key: NumOfProfiles and ProfileName1.. (values
// beyond the count are ignored). Missing values read as "1" and "Default"
// and are written back.
struct ProfileList {
    QStringList names; // position i holds profile i + 1

    int count() const { return int(names.size()); }
    // The 1-based position of the profile named exactly so, or 0.
    int indexOf(const QString& name) const { return int(names.indexOf(name)) + 1; }

    // Raises RegistryError when a default can't be written back.
    static ProfileList read(Settings& settings);
    // Writes NumOfProfiles and ProfileName1..count.
    void write(Settings& settings) const;
};
