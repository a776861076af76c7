// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

// The process's peak resident memory (VmHWM), which a test resets before
// the work it measures, so the growth that work causes can be bounded.
namespace PeakMemory {

inline qint64 field(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts a new peak at the present resident size; false where the kernel
// can't (then the peak counts from the start of the process).
inline bool reset() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

inline qint64 peakBytes() {
    return field("VmHWM");
}
inline qint64 residentBytes() {
    return field("VmRSS");
}

} // namespace PeakMemory
