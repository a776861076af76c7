#include "ProfileList.h"

#include "Settings.h"
#include "SettingsSchema.h"
#include "StoredForms.h"

using namespace SettingsSchema;

ProfileList ProfileList::read(Settings& settings) {
    const auto stored = StoredForms::integer(
        settings.ReadProgramSetting(programValue(kNumOfProfiles), kDefaultProfileCount));
    // A count below one would leave the program without a profile to use.
    const int count = std::max(1, int(stored.value.value_or(1)));
    ProfileList list;
    for (int i = 1; i <= count; ++i)
        list.names << settings.ReadProgramSetting(profileNameValue(i), kDefaultProfileName);
    return list;
}

void ProfileList::write(Settings& settings) const {
    settings.WriteProgramSetting(programValue(kNumOfProfiles), QString::number(count()));
    for (int i = 1; i <= count(); ++i)
        settings.WriteProgramSetting(profileNameValue(i), names.at(i - 1));
}
