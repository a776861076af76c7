// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

class LogView;

// The exported log: the shown entries of the viewer's last refresh, in the
// list's order, as a human-readable report, as delimited lines or as
// comma-separated values for spreadsheets.
namespace ExportText {

// Csv: a header row, then Date, Failed (0 or 1), Started, Finished
// (yyyy-MM-dd, HH:mm:ss; empty when unreadable), Seconds, Cost (plain
// numbers), Profile, Connection and, with comments, Comments.
enum class Layout { Human, Machine, Csv };
enum class Delimiter { Comma, Tab };

struct Options {
    Layout layout = Layout::Human;
    bool totals = false; // human layout only
    bool comments = false;
    Delimiter delimiter = Delimiter::Comma; // machine layout only
};

// Asked between entries with how many are written of how many: false
// stops the export.
using Progress = std::function<bool(qsizetype written, qsizetype total)>;

// Writes the export to out a few thousand entries at a time, so memory
// does not grow with the log: each line ended by CR LF, then one more line
// end (none after comma-separated values), in UTF-8. A long export is made
// on several threads; progress is asked on the caller's. False when a write
// fails (out's errorString says why) or progress stopped it.
bool write(const LogView& view, const Options& options, QIODevice& out,
           const Progress& progress = {});
// The same with the lines made by `helpers` threads besides the caller's
// (none: on the caller's alone); the bytes are the same however many. The
// write above picks them for the machine and the export's length.
bool write(const LogView& view, const Options& options, QIODevice& out, const Progress& progress,
           int helpers);

// Writes the export to the file whole or not at all: an existing file keeps
// its old content when the write fails or progress stops it, and no file is
// left behind. A FIFO, a device or the program's own standard output
// (/dev/stdout) is written straight through instead. The error text, or
// nothing; an empty text when progress stopped it.
std::optional<QString> save(const QString& path, const LogView& view, const Options& options,
                            const Progress& progress = {});

} // namespace ExportText
