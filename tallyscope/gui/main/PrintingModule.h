// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrintEntry.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The printer code, opened as a module on the first print and kept open
// from then on. Looked for beside the executable (the build tree), then
// in the folder it is installed to, found from the executable's folder so
// that a copy installed under any prefix finds its own.
class PrintingModule {
    Q_DECLARE_TR_FUNCTIONS(PrintingModule)

public:
    // The module's files, in the order tried.
    static QStringList standardFiles();

    explicit PrintingModule(QStringList files = standardFiles());

    // Prints the entries the view shows on the default printer; tells the
    // user when the module can't be opened.
    void print(QWidget* parent, const LogView& view, const ReportPrompts& prompts);

    // The window's loader. Tests built elsewhere in the build tree replace
    // it with one that names the built module.
    static PrintingModule& program();

private:
    // The entry, or nullptr with the reason in m_error.
    PrintShownEntries entry();

    QStringList m_files;
    PrintShownEntries m_entry = nullptr;
    QString m_error;
};
