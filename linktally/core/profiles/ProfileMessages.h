// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryError.h"
#include "RegistryNames.h"
#include "StartupMessages.h"

#include <QString>

// What the profile dialogs tell and ask the user.
namespace ProfileMessages {

inline QString enterName() {
    return QStringLiteral("You must enter a name.");
}
inline QString duplicateName() {
    return QStringLiteral("There is already a profile with that name.");
}
inline QString nameNotStorable(const QString& problem) {
    return QStringLiteral(
               "That name can't be used for a profile: %1. A profile name can have at most %2 "
               "characters (between any two \"\\\"), and no line break.")
        .arg(problem)
        .arg(RegistryNames::kMaxKeyNameLength);
}
inline QString deleteQuestion() {
    return QStringLiteral("Delete profile?");
}
inline QString deleteTitle() {
    return QStringLiteral("Delete");
}

inline QString profileInUse(const QString& name) {
    return QStringLiteral("The profile \"%1\" is the one in use, so it can't be deleted. "
                          "Change to another profile first, then delete this one.")
        .arg(name);
}

inline QString profileNotCreated(const QString& name, const RegistryError& error) {
    return StartupMessages::withContact(
        QStringLiteral("The profile \"%1\" could not be created (error #%2: %3). The profile list "
                       "is unchanged.")
            .arg(name)
            .arg(error.number())
            .arg(error.description()));
}

} // namespace ProfileMessages
