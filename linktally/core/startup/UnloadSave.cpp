// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnloadSave.h"

#include "RegistryTypes.h"
#include "SettingsWriter.h"
#include "StoredTotals.h"

#include <QCoreApplication>
#include <QDir>

namespace UnloadSave {

LoadReport saveAtExit(SettingsWriter& writer, const ProfileSettings& profile, int rateIndex) {
    // The charge rate is queued first, then the totals. finish decides below whether all of it was
    // written.
    writer.queue({StoredTotals::chargeRate(rateIndex)});
    writer.queue(StoredTotals::of(profile));
    LoadReport report;
    // Native separators are used only for the texts shown to the user.
    const QString store = QDir::toNativeSeparators(SettingsWriter::storePath());
    switch (writer.finish()) {
    // Nothing was left to write, so the report stays empty.
    case SettingsWriter::Finish::NothingWaiting:
        break;
    case SettingsWriter::Finish::KeptForNextTime:
        // Both failure cases report the same kErrKeyNotWritable and differ only in the text. This
        // case names the side file, SettingsWriter::keptPath, from which the next start saves the
        // totals.
        report.add(Registry::kErrKeyNotWritable,
                   QCoreApplication::translate(
                       "UnloadSave",
                       "The settings store %1 is busy or can't be written; the totals "
                       "were kept in %2 and will be saved at the next start")
                       .arg(store, QDir::toNativeSeparators(SettingsWriter::keptPath())));
        break;
    case SettingsWriter::Finish::Lost:
        // Neither the store nor the side file took the totals, so the text names only the store.
        report.add(Registry::kErrKeyNotWritable,
                   QCoreApplication::translate(
                       "UnloadSave", "The settings store %1 is busy or can't be written, and the "
                                     "totals could not be kept beside it")
                       .arg(store));
        break;
    }
    return report;
}

} // namespace UnloadSave
