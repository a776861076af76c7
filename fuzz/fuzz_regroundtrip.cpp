// SPDX-License-Identifier: GPL-3.0-or-later
// A backup must restore: whatever a .reg file puts into the store, the
// store's export imports into a fresh store, and that store exports the
// same text again (import, export, import, export).

#include "FuzzInput.h"
#include "RegFileExporter.h"
#include "RegFileImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const QTemporaryDir& scratchFolder() {
    // tmpfs where there is one: every change syncs the store.
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/lt-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/lt-fuzz-XXXXXX"));
    return dir;
}

// An empty store in the scratch folder, in place of the last one of that name.
std::unique_ptr<RegistryStore> freshStore(const QString& name) {
    const QString path = scratchFolder().filePath(name);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    auto store = std::make_unique<RegistryStore>(path);
    FuzzInput::check(store->healthError().isEmpty() && store->isWritable(),
                     "scratch store not usable");
    return store;
}

QString exported(const RegistryStore& store) {
    RegFileExporter exporter(store);
    const std::optional<QString> text = exporter.exportText();
    if (!text)
        std::fprintf(stderr, "export failed: %s\n", qUtf8Printable(exporter.errorString()));
    FuzzInput::check(text.has_value(), "the store holds what its export can't write");
    return *text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store makes its data folder when it makes a file: keep it in scratch.
    static const bool scratchHome =
        qputenv("LINKTALLY_HOME", QFile::encodeName(scratchFolder().path()));
    FuzzInput::check(scratchHome, "LINKTALLY_HOME not set");

    const std::unique_ptr<RegistryStore> first = freshStore(QStringLiteral("first.db"));
    if (!RegFileImporter(*first).importBytes(FuzzInput::bytes(data, size),
                                             QStringLiteral("input.reg")))
        return 0;
    const QString backup = exported(*first);

    const std::unique_ptr<RegistryStore> restored = freshStore(QStringLiteral("restored.db"));
    RegFileImporter importer(*restored);
    if (!importer.importBytes(backup.toUtf8(), QStringLiteral("backup.reg")))
        std::fprintf(stderr, "import of the export failed: %s\n",
                     qUtf8Printable(importer.errorString()));
    FuzzInput::check(importer.errorString().isEmpty(), "an export that doesn't import back");
    FuzzInput::check(exported(*restored) == backup, "a restored backup exports differently");
    return 0;
}
