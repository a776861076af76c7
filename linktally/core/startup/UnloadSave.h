// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoadReport.h"

class SettingsWriter;
struct ProfileSettings;

// What the program writes back when it ends, once the meter has folded the
// session into the cumulative totals and the free time left.
namespace UnloadSave {

// Misc/LastChargeRate = rateIndex, the cumulative totals (LastReset as a
// whole day number), the free time left and whether an alarm went off,
// with whatever the writer still holds. The store is waited for a few
// seconds at most; what it can't take by then is kept beside it for the
// next start, and the report says so.
LoadReport saveAtExit(SettingsWriter& writer, const ProfileSettings& profile, int rateIndex);

} // namespace UnloadSave
