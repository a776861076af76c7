// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Errors met while loading settings: the first is reported to the user, the
// others only counted (the rest of the load goes on regardless).
struct LoadReport {
    int errorCount = 0;
    qint32 firstNumber = 0;
    QString firstDescription;

    void add(qint32 number, const QString& description) {
        if (errorCount++ == 0) {
            firstNumber = number;
            firstDescription = description;
        }
    }
    bool ok() const { return errorCount == 0; }
};
