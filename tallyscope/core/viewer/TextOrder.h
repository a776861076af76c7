// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"

#include <QList>
#include <QStringView>

#include <vector>

// The order of the list sorted by a column: the order of the cells' texts,
// letter case ignored exactly as QString::compare(a, b, Qt::CaseInsensitive)
// ignores it. Each text is formatted and folded once per sort, not once per
// comparison.
namespace TextOrder {

// The ranks of some entries' cell texts: equal texts (letter case ignored)
// have equal ranks, and a lower rank comes first. A text shared by many
// entries (a profile's or a connection's name) is folded once, and only
// the distinct texts are compared.
class Keys {
public:
    Keys(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column);
    // Negative, zero or positive as the texts at positions a and b compare.
    int compare(qsizetype a, qsizetype b) const;
    qsizetype size() const { return qsizetype(m_rankOf.size()); }
    qsizetype rank(qsizetype position) const { return m_rankOf[size_t(position)]; }
    qsizetype rankCount() const { return m_rankCount; }

private:
    std::vector<qsizetype> m_rankOf; // by position
    qsizetype m_rankCount = 0;
};

// The positions of the keys sorted by them; equal keys by position.
std::vector<qsizetype> sortedPositions(const Keys& keys, Qt::SortOrder order);

// The entries (log indexes) sorted by the column's text; equal texts keep
// the order they are given in.
QList<qsizetype> sorted(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column,
                        Qt::SortOrder order);

} // namespace TextOrder
