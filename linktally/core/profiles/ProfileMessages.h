// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryError.h"
#include "RegistryNames.h"
#include "StartupMessages.h"

#include <QCoreApplication>
#include <QString>

// What the profile dialogs tell and ask the user.
namespace ProfileMessages {

inline QString enterName() {
    return QCoreApplication::translate("ProfileMessages", "You must enter a name.");
}
inline QString duplicateName() {
    return QCoreApplication::translate("ProfileMessages",
                                       "There is already a profile with that name.");
}
// Filling %1 and %2 with one multi-argument arg() call replaces both in a single pass, so a "%2"
// inside problem is left as it stands; the limit is RegistryNames::kMaxKeyNameLength.
inline QString nameNotStorable(const QString& problem) {
    // Every text here uses the one translation context "ProfileMessages", so their translations
    // are found under that name.
    return QCoreApplication::translate(
               "ProfileMessages",
               "That name can't be used for a profile: %1. A profile name can have at most %2 "
               "characters (between any two \"\\\"), and no line break.")
        .arg(problem, QString::number(RegistryNames::kMaxKeyNameLength));
}
inline QString deleteQuestion() {
    return QCoreApplication::translate("ProfileMessages", "Delete profile?");
}
inline QString deleteTitle() {
    return QCoreApplication::translate("ProfileMessages", "Delete");
}

// %1 is the profile name shown to the user.
inline QString profileInUse(const QString& name) {
    return QCoreApplication::translate(
               "ProfileMessages", "The profile \"%1\" is the one in use, so it can't be deleted. "
                                  "Change to another profile first, then delete this one.")
        .arg(name);
}

// The error's number and description fill %2 and %3 in the same single pass as the name, and the
// whole text then goes through StartupMessages::withContact.
inline QString profileNotCreated(const QString& name, const RegistryError& error) {
    return StartupMessages::withContact(
        QCoreApplication::translate("ProfileMessages",
                                    "The profile \"%1\" could not be created (error #%2: %3). The "
                                    "profile list is unchanged.")
            .arg(name, QString::number(error.number()), error.description()));
}

} // namespace ProfileMessages
