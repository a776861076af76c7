// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogTableModel.h"

#include <algorithm>

LogTableModel::LogTableModel(const LogView& view, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view) {}

// A full reset makes attached views read every row again, so this costs in proportion to the shown
// rows, not the changes.
void LogTableModel::setRows(QList<qsizetype> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LogTableModel::dropDeleted(const QList<qsizetype>& deleted) {
    QList<qsizetype> kept;
    kept.reserve(m_rows.size());
    for (qsizetype index : std::as_const(m_rows)) {
        // The deleted list must be ascending. The position of lower_bound counts the deletions
        // below each index. For example, deleting {2,5} turns rows {1,3,5,7} into {1,2,5}: 3 moves
        // down one, 5 is dropped, and 7 moves down two.
        const auto below = std::lower_bound(deleted.begin(), deleted.end(), index);
        if (below == deleted.end() || *below != index)
            kept.append(index - (below - deleted.begin()));
    }
    setRows(std::move(kept));
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLogColumnCount;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    // Any role other than display, and any row past the end, gives an empty QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_view.cellText(m_rows[index.row()], LogColumn(index.column()));
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // value() gives an empty string for a section outside the titles.
    return LogView::columnTitles().value(section);
}
