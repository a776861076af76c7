#pragma once

#include "LoadReport.h"

class Settings;
struct ProfileSettings;

// What the program writes back when it ends.
namespace UnloadSave {

// The figures of the moment the program ends, as the meter computes them.
struct RunningTotals {
    double freeTimeLeftNow = 0;    // stored free time minus this session's, not below 0
    double cumulativeMoneyNow = 0; // stored cumulative money plus this session's
    double cumulativeTimeNow = 0;  // likewise for seconds
};

// Folds this session into the stored totals and the free time left; the
// session totals themselves are not kept.
void FoldSession(ProfileSettings& profile, const RunningTotals& now);

// Misc/LastChargeRate = rateIndex.
LoadReport SaveChargeRate(Settings& settings, int rateIndex);

// The cumulative totals (LastReset as a whole day number), the free time
// left and whether an alarm went off. Every value is attempted; the report
// holds the first failure.
LoadReport SaveTotals(Settings& settings, const ProfileSettings& profile);

} // namespace UnloadSave
