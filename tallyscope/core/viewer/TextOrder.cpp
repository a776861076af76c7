// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextOrder.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace TextOrder {

namespace {

// What a case-insensitive QString comparison compares at each UTF-16 unit:
// the unit folded, or for the second unit of a surrogate pair the whole
// character folded.
void appendFolded(QStringView text, std::u32string& out) {
    char32_t last = 0;
    for (QChar c : text) {
        char32_t unit = c.unicode();
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            unit = QChar::surrogateToUcs4(char16_t(last), char16_t(unit));
        last = c.unicode();
        out += QChar::toCaseFolded(unit);
    }
}

// The distinct texts of a column's cells, each folded once. A text made for
// one cell alone is a new one; one shared with other cells is found by its
// data, which is kept alive so that no other text can take its place in
// memory while the texts are gathered.
class DistinctTexts {
public:
    DistinctTexts() { m_starts.push_back(0); }

    // The text's number among the distinct ones.
    qsizetype add(const QString& text) {
        const bool shared = !text.isDetached();
        const std::pair<const QChar*, qsizetype> data(text.constData(), text.size());
        if (shared) {
            const auto seen = m_shared.constFind(data);
            if (seen != m_shared.cend())
                return *seen;
        }
        const qsizetype distinct = qsizetype(m_starts.size()) - 1;
        appendFolded(text, m_folded);
        m_starts.push_back(qsizetype(m_folded.size()));
        if (shared) {
            m_shared.insert(data, distinct);
            m_kept.append(text);
        }
        return distinct;
    }

    // The rank of each distinct text, by its number: the texts sorted once,
    // equal folded texts sharing a rank; rankCount tells how many there are.
    std::vector<qsizetype> ranks(qsizetype& rankCount) const {
        std::vector<qsizetype> order(m_starts.size() - 1);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](qsizetype a, qsizetype b) { return key(a) < key(b); });
        std::vector<qsizetype> rankOf(order.size());
        rankCount = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && key(order[i]) != key(order[i - 1]))
                ++rankCount;
            rankOf[size_t(order[i])] = rankCount;
        }
        if (!order.empty())
            ++rankCount;
        return rankOf;
    }

private:
    std::u32string_view key(qsizetype distinct) const {
        const size_t start = size_t(m_starts[size_t(distinct)]);
        return std::u32string_view(m_folded).substr(start,
                                                    size_t(m_starts[size_t(distinct) + 1]) - start);
    }

    std::u32string m_folded;         // each distinct text folded, one after the other
    std::vector<qsizetype> m_starts; // one more than there are distinct texts
    QHash<std::pair<const QChar*, qsizetype>, qsizetype> m_shared;
    QList<QString> m_kept;
};

} // namespace

Keys::Keys(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column) {
    DistinctTexts distinct;
    m_rankOf.reserve(size_t(logIndexes.size()));
    EntryTexts texts;
    for (qsizetype index : logIndexes)
        m_rankOf.push_back(distinct.add(view.cellText(index, column, texts)));
    const std::vector<qsizetype> rankOfDistinct = distinct.ranks(m_rankCount);
    for (qsizetype& rank : m_rankOf)
        rank = rankOfDistinct[size_t(rank)];
}

int Keys::compare(qsizetype a, qsizetype b) const {
    const qsizetype ra = rank(a), rb = rank(b);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

// Positions counted into their ranks' places: equal keys stay in the order
// of their positions, as a stable sort would keep them.
std::vector<qsizetype> sortedPositions(const Keys& keys, Qt::SortOrder order) {
    const qsizetype ranks = keys.rankCount();
    const auto place = [&](qsizetype position) {
        const qsizetype r = keys.rank(position);
        return size_t(order == Qt::AscendingOrder ? r : ranks - 1 - r);
    };
    std::vector<qsizetype> firstOfPlace(size_t(ranks) + 1, 0);
    for (qsizetype position = 0; position < keys.size(); ++position)
        ++firstOfPlace[place(position) + 1];
    std::partial_sum(firstOfPlace.begin(), firstOfPlace.end(), firstOfPlace.begin());
    std::vector<qsizetype> positions(size_t(keys.size()));
    for (qsizetype position = 0; position < keys.size(); ++position)
        positions[size_t(firstOfPlace[place(position)]++)] = position;
    return positions;
}

QList<qsizetype> sorted(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column,
                        Qt::SortOrder order) {
    QList<qsizetype> result;
    result.reserve(logIndexes.size());
    for (qsizetype position : sortedPositions(Keys(view, logIndexes, column), order))
        result.append(logIndexes[position]);
    return result;
}

} // namespace TextOrder
