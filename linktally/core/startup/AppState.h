// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProfileSettings.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the program knows for the whole run: the profile list and the profile
// in use, the flags that start-up, the windows and shutdown share, and the
// in-memory settings of the profile in use. (Whether the tray may react is
// the meter's trayReady; the log is log.dat in the data folder, LogWriter's;
// durations are measured on the meter's clock, which needs no base date.)
struct AppState {
    QStringList commandLineWords; // GetCommandLineArgs of this run (index 0 empty)
    QString programPath;          // the executable a profile change starts again

    qint16 profileCount = 0;
    QStringList profileNames; // position i holds profile i + 1
    qint16 profileIndex = 0;  // 1-based; 0 until chosen
    bool profileSelected = false;
    bool restartRequested = false;
    bool startInTray = false; // the desktop session restores the program into the tray

    QStringList dayNames; // "null", then "Monday" .. "Sunday" at 1 .. 7

    Settings settings;       // reads and writes for the profile in use
    ProfileSettings profile; // the settings of the profile in use

    QString currentProfileName() const {
        return profileIndex >= 1 && profileIndex <= profileNames.size()
                   ? profileNames.at(profileIndex - 1)
                   : QString();
    }
    // Settles the profile of this run and points the settings routines at it.
    void selectProfile(int index) {
        profileIndex = qint16(index);
        profileSelected = true;
        settings.setCurrentProfile(currentProfileName());
    }

    static QStringList buildDayNames() {
        static const char* const days[] = {
            QT_TRANSLATE_NOOP("AppState", "Monday"),    QT_TRANSLATE_NOOP("AppState", "Tuesday"),
            QT_TRANSLATE_NOOP("AppState", "Wednesday"), QT_TRANSLATE_NOOP("AppState", "Thursday"),
            QT_TRANSLATE_NOOP("AppState", "Friday"),    QT_TRANSLATE_NOOP("AppState", "Saturday"),
            QT_TRANSLATE_NOOP("AppState", "Sunday")};
        QStringList names{QStringLiteral("null")};
        for (const char* day : days)
            names << QCoreApplication::translate("AppState", day);
        return names;
    }
};
