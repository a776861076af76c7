#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class LogView;

// The exported log: the shown entries of the viewer's last refresh, in the
// list's order, as a human-readable report or as delimited lines.
namespace ExportText {

enum class Layout { Human, Machine };
enum class Delimiter { Comma, Tab };

struct Options {
    Layout layout = Layout::Human;
    bool totals = false; // human layout only
    bool comments = false;
    Delimiter delimiter = Delimiter::Comma; // machine layout only
};

// The text to export, each line ended by CR LF.
QString build(const LogView& view, const Options& options);

// What is written to the file: the text and one more line end, in UTF-8.
QByteArray fileBytes(const QString& text);

// Writes the bytes to the file whole or not at all: an existing file keeps
// its old content when the write fails. A FIFO, a device or the program's
// own standard output (/dev/stdout) is written straight through instead.
// The error text, or nothing.
std::optional<QString> save(const QString& path, const QByteArray& bytes);

} // namespace ExportText
