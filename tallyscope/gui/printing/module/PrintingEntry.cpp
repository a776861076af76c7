// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogPrinter.h"
#include "PrintEntry.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void tallyscopePrintShownEntries(QWidget* parent, const LogView& view,
                                                          const ReportPrompts& prompts) {
    LogPrinter::printToDefaultPrinter(parent, view, prompts);
}

// The loader finds the entry by name: a changed signature must not build.
static_assert(std::is_same_v<decltype(&tallyscopePrintShownEntries), PrintShownEntries>);
