// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortedLog.h"

#include "TextOrder.h"

#include <algorithm>
#include <numeric>

// Ranks every log index ascending by the column's keys. Each place gets a run number that rises by
// one only where its key differs from the one before, so keys A, A, B give runs 0, 0, 1.
void SortedLog::sortWholeLog(const LogView& view, LogColumn column) {
    const qsizetype count = view.log().entryCount();
    QList<qsizetype> all(count);
    std::iota(all.begin(), all.end(), 1);
    const TextOrder::Keys keys(view, all, column);
    const std::vector<qsizetype> positions = TextOrder::sortedPositions(keys, Qt::AscendingOrder);
    Sorted sorted{column, view.revision(), count, {}, {}};
    sorted.logIndexes.reserve(size_t(count));
    sorted.runs.reserve(size_t(count));
    for (size_t i = 0; i < positions.size(); ++i) {
        const bool tie = i > 0 && keys.compare(positions[i - 1], positions[i]) == 0;
        sorted.runs.push_back(sorted.runs.empty() ? 0 : sorted.runs.back() + (tie ? 0 : 1));
        sorted.logIndexes.push_back(all[positions[i]]);
    }
    m_sorted = std::move(sorted);
}

void SortedLog::prepare(const LogView& view, LogColumn column) {
    // The whole-log sort is reused across refreshes and filter changes until the column, the
    // revision (deletes and comment edits) or the entry count changes.
    if (!m_sorted || m_sorted->column != column || m_sorted->revision != view.revision() ||
        m_sorted->entryCount != view.log().entryCount())
        sortWholeLog(view, column);
}

QList<qsizetype> SortedLog::shownSorted(const LogView& view, LogColumn column,
                                        Qt::SortOrder order) {
    prepare(view, column);

    // Indexed by 1-based log index, so place 0 stays unused.
    std::vector<bool> shown(size_t(m_sorted->entryCount) + 1);
    for (qsizetype index : view.shownIndexes())
        shown[size_t(index)] = true;
    QList<qsizetype> rows;
    std::vector<qsizetype> runs;
    rows.reserve(view.shownIndexes().size());
    runs.reserve(size_t(view.shownIndexes().size()));
    // Walking the whole sorted order and keeping only shown entries keeps both the sort and each
    // entry's run number.
    for (size_t i = 0; i < m_sorted->logIndexes.size(); ++i) {
        if (shown[size_t(m_sorted->logIndexes[i])]) {
            rows.append(m_sorted->logIndexes[i]);
            runs.push_back(m_sorted->runs[i]);
        }
    }
    if (order == Qt::DescendingOrder) {
        std::reverse(rows.begin(), rows.end());
        std::reverse(runs.begin(), runs.end());
    }
    // Equal texts now run by index in the sort's direction; they must run
    // in the refresh's order.
    const bool tiesNewestFirst = order == Qt::DescendingOrder;
    if (tiesNewestFirst != (view.shownOrder() == LogOrder::NewestFirst)) {
        // Each stretch of equal run numbers is reversed in place: tied indexes 3, 7 under a
        // newest-first refresh become 7, 3.
        for (size_t start = 0; start < runs.size();) {
            size_t end = start + 1;
            while (end < runs.size() && runs[end] == runs[start])
                ++end;
            std::reverse(rows.begin() + qsizetype(start), rows.begin() + qsizetype(end));
            start = end;
        }
    }
    return rows;
}
