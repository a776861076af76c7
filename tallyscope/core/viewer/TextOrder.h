// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"

#include <QList>
#include <QStringView>

#include <string>
#include <vector>

// The order of the list sorted by a column: the order of the cells' texts,
// letter case ignored exactly as QString::compare(a, b, Qt::CaseInsensitive)
// ignores it. Each text is formatted and folded once per sort, not once per
// comparison.
namespace TextOrder {

// The texts of some entries' cells, folded, one after the other.
class Keys {
public:
    Keys(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column);
    // Negative, zero or positive as the texts at positions a and b compare.
    int compare(qsizetype a, qsizetype b) const;
    qsizetype size() const { return qsizetype(m_starts.size()) - 1; }

private:
    std::u32string_view key(qsizetype position) const;

    std::u32string m_folded;
    std::vector<qsizetype> m_starts; // one more than there are keys
};

// The positions of the keys sorted by them; equal keys by position.
std::vector<qsizetype> sortedPositions(const Keys& keys, Qt::SortOrder order);

// The entries (log indexes) sorted by the column's text; equal texts keep
// the order they are given in.
QList<qsizetype> sorted(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column,
                        Qt::SortOrder order);

} // namespace TextOrder
