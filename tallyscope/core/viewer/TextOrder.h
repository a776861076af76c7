// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <string>
#include <utility>
#include <vector>

// The order of the list sorted by a column: the order of the cells' texts,
// letter case ignored exactly as QString::compare(a, b, Qt::CaseInsensitive)
// ignores it. Each text is formatted and folded once per sort, not once per
// comparison.
namespace TextOrder {

// The texts of some entries' cells, folded, one after the other, and the
// rank of each among them. A text shared by many entries (a profile's or a
// connection's name) is folded once, and the sort then orders ranks.
class Keys {
public:
    Keys(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column);
    // Negative, zero or positive as the texts at positions a and b compare.
    int compare(qsizetype a, qsizetype b) const;
    qsizetype size() const { return qsizetype(m_rankOf.size()); }
    // Equal texts have equal ranks; a lower rank comes first.
    qsizetype rank(qsizetype position) const { return m_rankOf[size_t(position)]; }
    qsizetype rankCount() const { return m_rankCount; }

private:
    qsizetype addText(const QString& text);
    std::u32string_view key(qsizetype distinct) const;
    void rankTexts(std::vector<qsizetype>& distinctOf);

    std::u32string m_folded;         // each distinct text folded, one after the other
    std::vector<qsizetype> m_starts; // one more than there are distinct texts
    // Shared texts seen, by their data, kept alive so that no other text
    // can take their place in memory while the keys are made.
    QHash<std::pair<const QChar*, qsizetype>, qsizetype> m_sharedTexts;
    QList<QString> m_keptTexts;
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
