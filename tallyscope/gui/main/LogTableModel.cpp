#include "LogTableModel.h"

#include <algorithm>
#include <numeric>

LogTableModel::LogTableModel(const LogView& view, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view) {}

void LogTableModel::reload() {
    beginResetModel();
    m_rows = m_view.shownIndexes();
    endResetModel();
}

void LogTableModel::sortByText(LogColumn column, Qt::SortOrder order) {
    std::vector<QString> keys(size_t(m_rows.size()));
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        keys[size_t(row)] = m_view.cellText(m_rows[row], column);
    std::vector<qsizetype> permutation(keys.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    std::stable_sort(permutation.begin(), permutation.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<qsizetype> sorted;
    sorted.reserve(m_rows.size());
    for (qsizetype row : permutation)
        sorted.append(m_rows[row]);
    beginResetModel();
    m_rows = std::move(sorted);
    endResetModel();
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLogColumnCount;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_view.cellText(m_rows[index.row()], LogColumn(index.column()));
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return LogView::columnTitles().value(section);
}
