// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReportPrompts.h"

#include <QString>

#include <functional>
#include <optional>

class LogView;
class QPrinter;
class QWidget;

// The printed listing of the entries the viewer shows: the totals, then one
// row per entry under a bold underlined header row that starts every page.
namespace LogPrinter {

// Asked before each entry with how many are printed of how many: false
// stops the print.
using Progress = std::function<bool(qsizetype printed, qsizetype total)>;

// Prints on the printer given (a real one or a PDF file); the reason it
// could not, or nothing. Stopped by progress, the printer's job is aborted
// (a PDF file is removed) and the reason is an empty text.
std::optional<QString> printLog(QPrinter& printer, const LogView& view,
                                const Progress& progress = {});

// printLog on a thread of its own (see BackgroundWork): the window paints
// meanwhile, and after half a second shows the progress with a Cancel
// button. Tells the user when the printing fails; a cancelled print is no
// failure.
void printInBackground(QWidget* parent, QPrinter& printer, const LogView& view,
                       const ReportPrompts& prompts);

// Prints on the default printer; tells the user when there is none or the
// printing fails.
void printToDefaultPrinter(QWidget* parent, const LogView& view, const ReportPrompts& prompts);

} // namespace LogPrinter
