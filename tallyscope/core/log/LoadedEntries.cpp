// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadedEntries.h"

#include <algorithm>

namespace {

using Index = std::vector<size_t>::const_iterator;

// Removes from part, whose first entry has the index base, the entries the
// indexes [first, last) name, in one pass: every kept entry moves down over
// the removed ones before it.
void compact(LoadedEntries::Part& part, Index first, Index last, size_t base) {
    size_t write = *first - base;
    for (size_t read = write; read < part.size(); ++read) {
        if (first != last && read + base == *first) {
            ++first;
            continue;
        }
        part[write++] = std::move(part[read]);
    }
    part.resize(write);
}

} // namespace

void LoadedEntries::append(Part&& part) {
    if (part.empty())
        return;
    m_size += part.size();
    m_parts.push_back(std::move(part));
}

void LoadedEntries::clear() {
    m_parts.clear();
    m_size = 0;
}

void LoadedEntries::erase(const std::vector<size_t>& indexes) {
    Index next = indexes.begin();
    size_t base = 0;
    for (Part& part : m_parts) {
        const size_t size = part.size();
        const Index end = std::lower_bound(next, indexes.end(), base + size);
        if (next != end)
            compact(part, next, end, base);
        next = end;
        base += size;
    }
    m_size -= indexes.size();
    std::erase_if(m_parts, [](const Part& part) { return part.empty(); });
}
