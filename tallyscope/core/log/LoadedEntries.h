// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogEntry.h"

#include <cstddef>
#include <utility>
#include <vector>

// The entries of the log in file order. A large log is read in parts at
// once, and each part keeps the storage it was read into, so joining the
// parts moves no entry.
class LoadedEntries {
public:
    // The flag sits in the padding at the end of LogEntry, so an entry
    // takes no more memory than the record itself.
    struct Slot : LogEntry {
        bool inTotals = true; // false for a record cut short or damaged
    };
    static_assert(sizeof(Slot) == sizeof(LogEntry));
    using Part = std::vector<Slot>;

    // Adds the entries of the next part of the file after those held.
    void append(Part&& part);
    void clear();
    size_t size() const { return m_size; }

    // index counts from 0 and must be below size().
    const Slot& operator[](size_t index) const {
        for (size_t part = 0; part + 1 < m_parts.size(); ++part) {
            if (index < m_parts[part].size())
                return m_parts[part][index];
            index -= m_parts[part].size();
        }
        return m_parts.back()[index];
    }
    Slot& operator[](size_t index) { return const_cast<Slot&>(std::as_const(*this)[index]); }

    // Removes the entries at the given indexes: counted from 0, sorted,
    // each once and below size(). Later entries move down over them.
    void erase(const std::vector<size_t>& indexes);

    template <typename Visit> void forEach(Visit&& visit) const {
        for (const Part& part : m_parts)
            for (const Slot& slot : part)
                visit(slot);
    }

private:
    std::vector<Part> m_parts;
    size_t m_size = 0;
};
