// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileChoice.h"

namespace {
QString comparable(const QString& text) {
    return text.toUpper().trimmed();
}
} // namespace

int profileNamedOnCommandLine(const QStringList& words, const QStringList& profileNames) {
    // Starts at 1 to skip the empty slot. Word order comes first: with profiles {"Work", "Home"}
    // and words {"", " home ", "work"}, the result is 2.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString word = comparable(words.at(i));
        for (qsizetype j = 0; j < profileNames.size(); ++j)
            if (comparable(profileNames.at(j)) == word)
                return int(j + 1);
    }
    return 0;
}
