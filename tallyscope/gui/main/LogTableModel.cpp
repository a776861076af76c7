#include "LogTableModel.h"

#include "TextOrder.h"

LogTableModel::LogTableModel(const LogView& view, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view) {}

void LogTableModel::reload() {
    setRows(m_view.shownIndexes());
}

void LogTableModel::reloadSortedByText(LogColumn column, Qt::SortOrder order) {
    setRows(m_sortedLog.shownSorted(m_view, column, order));
}

void LogTableModel::sortByText(LogColumn column, Qt::SortOrder order) {
    // Rows in the refresh's order sort as the refreshes after will: from the
    // log sorted once. Rows already sorted by another column keep that
    // order among equal texts; the log is then sorted too, so that the next
    // keystroke in a filter box does not wait for it.
    if (m_rows == m_view.shownIndexes()) {
        reloadSortedByText(column, order);
        return;
    }
    setRows(TextOrder::sorted(m_view, m_rows, column, order));
    m_sortedLog.prepare(m_view, column);
}

void LogTableModel::setRows(QList<qsizetype> rows) {
    beginResetModel();
    m_rows = std::move(rows);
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
