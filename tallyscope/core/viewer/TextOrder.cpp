// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextOrder.h"

#include <QChar>

#include <algorithm>
#include <numeric>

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

} // namespace

Keys::Keys(const LogView& view, const QList<qsizetype>& logIndexes, LogColumn column) {
    m_starts.reserve(size_t(logIndexes.size()) + 1);
    EntryTexts texts;
    for (qsizetype index : logIndexes) {
        m_starts.push_back(qsizetype(m_folded.size()));
        appendFolded(view.cellText(index, column, texts), m_folded);
    }
    m_starts.push_back(qsizetype(m_folded.size()));
    m_folded.shrink_to_fit();
}

std::u32string_view Keys::key(qsizetype position) const {
    const size_t start = size_t(m_starts[size_t(position)]);
    return std::u32string_view(m_folded).substr(start,
                                                size_t(m_starts[size_t(position) + 1]) - start);
}

int Keys::compare(qsizetype a, qsizetype b) const {
    return key(a).compare(key(b));
}

std::vector<qsizetype> sortedPositions(const Keys& keys, Qt::SortOrder order) {
    std::vector<qsizetype> positions(static_cast<size_t>(keys.size()));
    std::iota(positions.begin(), positions.end(), 0);
    // Ties go by position, which is what a stable sort would keep.
    std::sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys.compare(a, b);
        if (c != 0)
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        return a < b;
    });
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
