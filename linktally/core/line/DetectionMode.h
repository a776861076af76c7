// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// When a connection is timed, as the profile stores it (Misc,
// ConnectionDetectMode). A stored value outside these is kept as it is and
// times like OnceConnected.
enum class DetectionMode : qint16 {
    FromDialling = 1,  // from the start of the dial
    OnceConnected = 2, // only while the connection is established
    Compatibility = 3, // as FromDialling, but a dial that never connects is not told apart
};
