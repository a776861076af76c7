// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrepaidReferences.h"

#include <QByteArrayView>
#include <QString>

// Turns many short texts of a log into QStrings without a memory block of
// their own each: the UTF-16 of a plain-ASCII text is written after the one
// before into a shared block, and the QString handed out points into it,
// holding a reference to the whole block. Such a QString behaves as any
// other: changing it while the block is shared copies it first, and it ends
// with a 0 like any QString. Other texts (non-ASCII, long ones) are decoded
// into a QString of their own, exactly as LogText::decode does.
class TextArena {
public:
    QString text(QByteArrayView bytes);

private:
    // 128 KB blocks; a text longer than a sixteenth of one gets its own.
    static constexpr qsizetype kBlockUnits = 64 << 10;
    static constexpr qsizetype kLongest = kBlockUnits / 16;

    // The current block: its size counts the units used.
    QString::DataPointer m_block;
    // Each text holds a reference to its block; given back before m_block.
    PrepaidReferences m_references;
};
