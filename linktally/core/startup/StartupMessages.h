// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SupportContact.h"

#include <QCoreApplication>
#include <QString>

// The texts with which start-up and shutdown report trouble. Every error
// message ends with where to report it.
namespace StartupMessages {

// The ending withContact adds, as it reads in English.
inline const QString kSupportContact =
    QStringLiteral(" Please report this at " LINKTALLY_SUPPORT_URL);

inline QString withContact(const QString& text) {
    // The contact goes in through a translated pattern, so a translation may put it elsewhere in
    // the sentence. The link itself is inserted untranslated as %2.
    return QCoreApplication::translate("StartupMessages", "%1 Please report this at %2")
        .arg(text, QStringLiteral(LINKTALLY_SUPPORT_URL));
}

inline QString subMainError(qint32 number, const QString& description) {
    // Both fills go in as strings in one arg call, which substitutes them in a single pass, so a
    // description that contains "%1" is not replaced a second time.
    return withContact(QCoreApplication::translate(
                           "StartupMessages", "There has been an error # %1 (%2) while starting.")
                           .arg(QString::number(number), description));
}
inline QString loadError(qint32 number) {
    // A single number fill, so a plain arg(number) is enough here.
    return withContact(
        QCoreApplication::translate("StartupMessages",
                                    "There has been an error #%1 while loading the main window.")
            .arg(number));
}
inline QString profileSwitchError(qint32 number) {
    return withContact(
        QCoreApplication::translate("StartupMessages", "Error #%1 in profile switch code.")
            .arg(number));
}
inline QString profileNotSelected() {
    return withContact(
        QCoreApplication::translate("StartupMessages", "ERROR: Profile not selected."));
}
inline QString alreadyRunning() {
    // Carries no contact ending: a running copy that did not answer is not reported as an error of
    // this copy.
    return QCoreApplication::translate(
        "StartupMessages",
        "Linktally is already running for this user, but it did not answer the request to "
        "show its window.");
}
// No contact ending here, since it is a question to the user and not an error.
inline QString closeQuestion() {
    return QCoreApplication::translate(
        "StartupMessages",
        "If you close Linktally it will no longer be able to time Internet connections. "
        "Do you want to close Linktally?");
}
inline QString closeQuestionTitle() {
    return QCoreApplication::translate("StartupMessages", "Close Linktally?");
}
inline QString dataFolderError(const QString& folder) {
    // Unlike readOnlyDataFolder, this one ends with the contact: a folder that can't be created is
    // reported as an error.
    return withContact(
        QCoreApplication::translate(
            "StartupMessages",
            "The data folder %1 can't be created, so Linktally can't keep its settings.")
            .arg(folder));
}
inline QString readOnlyDataFolder(const QString& folder) {
    // No contact ending: the text itself tells the user how to solve it, by making the folder
    // writable or setting LINKTALLY_HOME.
    return QCoreApplication::translate(
               "StartupMessages",
               "The data folder %1 is read-only. Linktally must write its settings and its log "
               "of connections there, so it can't start. Make the folder writable, or set "
               "LINKTALLY_HOME to a writable folder.")
        .arg(folder);
}
inline QString lockFileError(const QString& reason) {
    // reason is shown as given, inside the parentheses.
    return withContact(
        QCoreApplication::translate(
            "StartupMessages",
            "Linktally can't use its lock file (%1), so it can't make sure it runs only once.")
            .arg(reason));
}
inline QString saveError(qint32 number, const QString& description) {
    // Built the same way as subMainError, with a single-pass arg of two strings.
    return withContact(
        QCoreApplication::translate("StartupMessages",
                                    "There has been an error #%1 (%2) while saving the totals.")
            .arg(QString::number(number), description));
}

inline QString damagedStore(const QString& healthError) {
    // The health error comes first and no contact is added, so a message that already carries its
    // own ending does not get a second one.
    return QCoreApplication::translate("StartupMessages", "%1 Linktally will now close.")
        .arg(healthError);
}

} // namespace StartupMessages
