// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

class Meter;
struct ProfileSettings;

// What the main window shows of the meter, as numbers and names for scripts
// and panels: the bus object's properties and what `linktally --status`
// prints. Seconds and money are never rounded here.
struct MeterFigures {
    QString profile;
    bool timing = false;
    QString connection; // the timed connection's entry; empty when none
    double sessionSeconds = 0;
    double sessionMoney = 0;
    double cumulativeSeconds = 0;
    double cumulativeMoney = 0;
    QString currency;
    QString rate; // the name of the rate in use
    bool freeTimeUnlimited = true;
    double freeTimeLeft = 0; // seconds of ISP free time; 0 when unlimited

    // The figures of the running meter at this moment.
    static MeterFigures of(const Meter& meter, const ProfileSettings& settings,
                           const QString& profile);

    // As D-Bus properties, named as the bus object names them.
    QVariantMap toProperties() const;
    // Back from them; a missing or mistyped property keeps its default.
    static MeterFigures fromProperties(const QVariantMap& properties);

    friend bool operator==(const MeterFigures&, const MeterFigures&) = default;
};
