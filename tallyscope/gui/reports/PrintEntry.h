// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LogView;
class QWidget;
struct ReportPrompts;

// The one entry of the printing module (tallyscope-printing), which the
// window opens on the first print, so that a start does not load Qt Print
// Support. It prints the entries the view shows on the default printer,
// beside parent, and tells the user through prompts when there is no
// printer or the printing fails.
//
// The view crosses from the program into the module by reference: both are
// built from the same sources with the same flags in the same build, so
// LogView and ReportPrompts have one layout on either side. The module has
// its own copies of the static libraries it links (their test hooks, such
// as BackgroundWork's, are the module's own); every message goes through
// the prompts handed in, never through the module's copy of Dialogs.
using PrintShownEntries = void (*)(QWidget* parent, const LogView& view,
                                   const ReportPrompts& prompts);

// The name the module exports the entry under (extern "C").
inline constexpr char kPrintShownEntriesSymbol[] = "tallyscopePrintShownEntries";
