// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The lines of a large export made on several threads and written strictly
// in their order: the lines are cut into chunks of kChunkLines, each made
// into a block of its own by whichever thread is free (the caller's or a
// helper's), and the caller writes the blocks one after the other. At most
// a few blocks are in flight at once, so memory stays that of a few chunks
// however long the export.
class ExportTextChunks {
public:
    static constexpr qsizetype kChunkLines = 4096;

    // A block of bytes made for one chunk; the bytes past size are scratch.
    struct Block {
        QByteArray bytes;
        qsizetype size = 0;
        QByteArrayView view() const { return QByteArrayView(bytes.constData(), size); }
    };
    // Makes the lines [from, to) into block (its size is 0 when asked), on
    // the thread numbered `thread` (0 is the caller's); never called for one
    // thread from two at once.
    using Make = std::function<void(int thread, qsizetype from, qsizetype to, Block& block)>;
    // Writes a chunk's bytes; false stops.
    using Write = std::function<bool(QByteArrayView bytes)>;
    // Told on the caller's thread after each chunk written with how many
    // lines are written (never all of them); false stops.
    using Tell = std::function<bool(qsizetype written)>;

    // Helpers worth starting on this machine: none with one core.
    static int helpersForThisMachine();

    // Makes and writes `lines` lines with `helpers` threads besides the
    // caller's (none: all on the caller's). False when a write or tell
    // stopped it; the helpers have ended by the time it returns. An
    // exception thrown by make is thrown again here.
    static bool run(qsizetype lines, int helpers, const Make& make, const Write& write,
                    const Tell& tell);
};
