// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The profile a command-line word names: the words in order, and for each
// word the profiles in order; the first profile whose name equals the word,
// both upper-cased and trimmed, wins. words as GetCommandLineArgs gives
// them (index 0 unused), names in profile order. Returns the 1-based
// profile position, or 0 when no word names a profile.
int profileNamedOnCommandLine(const QStringList& words, const QStringList& profileNames);
