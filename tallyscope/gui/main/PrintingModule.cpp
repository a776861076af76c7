// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintingModule.h"

#include "ReportPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

// entry() tries these in order: the file next to the executable first, then the one reached by the
// path relative to it.
QStringList PrintingModule::standardFiles() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(LT_PRINTING_MODULE_NAME);
    return {programFolder.filePath(name),
            QDir::cleanPath(programFolder.filePath(QStringLiteral(LT_PRINTING_MODULE_FROM_BIN)) +
                            u'/' + name)};
}

PrintingModule::PrintingModule(QStringList files)
    : m_files(std::move(files)) {}

PrintingModule& PrintingModule::program() {
    // The whole program shares one module, so a resolved entry is found only once.
    static PrintingModule module;
    return module;
}

PrintShownEntries PrintingModule::entry() {
    // Only success is cached. After a failure, every call loads the files again and overwrites
    // m_error.
    if (m_entry)
        return m_entry;
    // A module that is there but can't be used says more than a missing one.
    QString broken;
    QString missing;
    // Files are tried in order, and the first one that has the symbol wins.
    for (const QString& file : std::as_const(m_files)) {
        // Never unloaded: the entry stays valid for the program's life.
        QLibrary library(file);
        QString reason;
        if (library.load()) {
            m_entry =
                reinterpret_cast<PrintShownEntries>(library.resolve(kPrintShownEntriesSymbol));
            if (m_entry)
                return m_entry;
            // The library is unloaded only when the symbol is missing. A library whose entry is
            // returned stays loaded.
            library.unload();
            // Qt does not always say why a symbol was not found.
            reason = tr("%1 has no entry %2.")
                         .arg(QDir::toNativeSeparators(file),
                              QLatin1StringView(kPrintShownEntriesSymbol));
        } else {
            reason = library.errorString();
        }
        // A file that does not exist keeps the last such reason. Among files that exist, only the
        // first reason is kept.
        if (!QFileInfo::exists(file))
            missing = reason;
        else if (broken.isEmpty())
            broken = reason;
    }
    // A broken module's reason is preferred; the missing one is used only when no file was found
    // but unusable.
    m_error = broken.isEmpty() ? missing : broken;
    return nullptr;
}

void PrintingModule::print(QWidget* parent, const LogView& view, const ReportPrompts& prompts) {
    // entry() is called on every print, so a module installed later can still be found.
    if (const PrintShownEntries print = entry())
        print(parent, view, prompts);
    else
        prompts.message(parent, tr("Printing is not available: %1").arg(m_error),
                        QMessageBox::Warning);
}
