#include "ProfileList.h"

#include "Settings.h"
#include "StoredForms.h"

ProfileList ProfileList::read(Settings& settings) {
    const auto stored = StoredForms::integer(
        settings.ReadProgramSetting(QStringLiteral("NumOfProfiles"), QStringLiteral("1")));
    // A count below one would leave the program without a profile to use.
    const int count = std::max(1, int(stored.value.value_or(1)));
    ProfileList list;
    for (int i = 1; i <= count; ++i)
        list.names << settings.ReadProgramSetting(QStringLiteral("ProfileName%1").arg(i),
                                                  QStringLiteral("Default"));
    return list;
}

void ProfileList::write(Settings& settings) const {
    settings.WriteProgramSetting(QStringLiteral("NumOfProfiles"), QString::number(count()));
    for (int i = 1; i <= count(); ++i)
        settings.WriteProgramSetting(QStringLiteral("ProfileName%1").arg(i), names.at(i - 1));
}
