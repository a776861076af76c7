// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUrl>

// The program's help: one HTML page per context number, built into the
// program.
namespace HelpTopics {

constexpr int kContents = 1000;
constexpr int kMainWindow = 1002;

// Every context number the program's windows open.
QList<int> numbers();

// The page of a context number (the contents page for an unknown one), in
// the language the program speaks where the page is translated, else in
// English.
QUrl page(int contextNumber);

} // namespace HelpTopics
