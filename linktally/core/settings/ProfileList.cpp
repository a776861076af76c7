// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileList.h"

#include "Settings.h"
#include "SettingsSchema.h"
#include "StoredForms.h"

using namespace SettingsSchema;

// A stored count of zero or below, or one that can't be read as an integer, gives one profile.
// Each name is read with "Default" as its default.
ProfileList ProfileList::read(Settings& settings) {
    const auto stored = StoredForms::integer(
        settings.readProgramSetting(programValue(kNumOfProfiles), kDefaultProfileCount));
    // A count below one would leave the program without a profile to use.
    const int count = std::max(1, int(stored.value.value_or(1)));
    ProfileList list;
    for (int i = 1; i <= count; ++i)
        list.names << settings.readProgramSetting(profileNameValue(i), kDefaultProfileName);
    return list;
}

// The count is written before the names 1 to count. Stored names beyond the count stay in the
// store, and read() ignores them.
void ProfileList::write(Settings& settings) const {
    settings.writeProgramSetting(programValue(kNumOfProfiles), QString::number(count()));
    for (int i = 1; i <= count(); ++i)
        settings.writeProgramSetting(profileNameValue(i), names.at(i - 1));
}
