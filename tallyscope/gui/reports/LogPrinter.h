#pragma once

#include "ReportPrompts.h"

#include <QString>

#include <optional>

class LogView;
class QPrinter;
class QWidget;

// The printed listing of the entries the viewer shows: the totals, then one
// row per entry under a bold underlined header row that starts every page.
namespace LogPrinter {

// Prints on the printer given (a real one or a PDF file); the reason it
// could not, or nothing.
std::optional<QString> printLog(QPrinter& printer, const LogView& view);

// Prints on the default printer; tells the user when there is none or the
// printing fails.
void printToDefaultPrinter(QWidget* parent, const LogView& view, const ReportPrompts& prompts);

} // namespace LogPrinter
