// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MeterFigures.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// `linktally --status`: the figures of the copy running in this session,
// asked over the session bus; when none runs, the stored totals of the
// profile a start would use, read without writing anything.
namespace MeterStatus {

// The running copy's figures; nothing when no copy owns the name on bus
// (or there is no bus). A copy that owns it but does not answer is
// described in why.
std::optional<MeterFigures> askRunningCopy(const QDBusConnection& bus, QString* why = nullptr);

// The stored figures of the profile a start would use: the only one, or
// the one a word names (words as CommandLine::getCommandLineArgs gives
// them). Nothing, with the reason in error, when the store can't be read or
// no word names one of several profiles.
struct Stored {
    std::optional<MeterFigures> figures;
    QString error;
    bool storeUnreadable = false; // else no profile could be chosen
};
Stored readStored(const QStringList& words);

QString text(const MeterFigures& figures, bool running);
// One JSON object and a line end; numbers in their shortest exact form.
QByteArray json(const MeterFigures& figures, bool running);

// The whole command: prints to out (errors to err); the exit status: 1
// when the store can't be read or a running copy does not answer.
int print(const QStringList& words, bool asJson, std::FILE* out, std::FILE* err);

} // namespace MeterStatus
