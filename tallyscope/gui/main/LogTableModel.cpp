#include "LogTableModel.h"

LogTableModel::LogTableModel(const LogView& view, QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(view) {}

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
