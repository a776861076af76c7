// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeClock.h"
#include "LogWriter.h"
#include "Meter.h"
#include "ProfileSettings.h"
#include "ScriptedLine.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "TempDataFolder.h"

#include <QFile>

#include <memory>

// A meter on a fake clock and a scripted line, with the real settings store
// and log.dat in a private data folder. tick() is what the main window's
// timers do: every 500 ms fastTick with the combo box's text, every fourth
// time also slowTick; the combo box follows the meter's rate list.
struct MeterRig {
    TempDataFolder folder;
    ProfileSettings settings;
    Settings store{QStringLiteral("Default")};
    FakeClock clock{QDateTime(QDate(2025, 12, 8), QTime(12, 0))}; // a Monday
    ScriptedLine line;
    ScriptedPrompts prompts;
    LogWriter log;
    std::unique_ptr<Meter> meter;
    QString combo;
    int ticks = 0;

    MeterRig() {
        settings.rate(1).amount = 0.10;
        settings.failCharge = 0.05;
        settings.ispLastResetMonth = 12;
    }

    Meter& start() {
        meter = std::make_unique<Meter>(settings, store, clock, line, prompts, log);
        combo = meter->display().rateInUse;
        QObject::connect(meter.get(), &Meter::rateListChanged, meter.get(),
                         [this] { combo = meter->display().rateInUse; });
        return *meter;
    }

    void tick() {
        clock.advance(0.5);
        meter->fastTick(combo);
        if (++ticks % 4 == 0)
            meter->slowTick();
    }
    void run(double seconds) {
        for (int i = qRound(seconds * 2); i > 0; --i)
            tick();
    }

    QByteArray logBytes() const {
        QFile file(log.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The records of log.dat, ten lines each.
    QList<QByteArrayList> records() const {
        QByteArrayList lines = logBytes().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QList<QByteArrayList> out;
        for (qsizetype i = 0; i + 10 <= lines.size(); i += 10) {
            QByteArrayList record = lines.mid(i, 10);
            for (QByteArray& line : record)
                line.chop(1); // the CR
            out.append(record);
        }
        return out;
    }
};
