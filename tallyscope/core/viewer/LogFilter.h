// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The filter panel of the viewer window as texts and tick states.
struct LogFilter {
    bool showSuccessful = true;
    bool showFailed = true;
    QString profile = QStringLiteral("Any");
    QString connection = QStringLiteral("Any");
    QString cost; // a money text; no number means no threshold
    bool afterTicked = false;
    QString after; // a date text
    bool beforeTicked = false;
    QString before;
};
