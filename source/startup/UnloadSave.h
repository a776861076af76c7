#pragma once

#include "LoadReport.h"

class Settings;
struct ProfileSettings;

// What the program writes back when it ends, once the meter has folded the
// session into the cumulative totals and the free time left.
namespace UnloadSave {

// Misc/LastChargeRate = rateIndex.
LoadReport SaveChargeRate(Settings& settings, int rateIndex);

// The cumulative totals (LastReset as a whole day number), the free time
// left and whether an alarm went off. Every value is attempted; the report
// holds the first failure.
LoadReport SaveTotals(Settings& settings, const ProfileSettings& profile);

} // namespace UnloadSave
