#pragma once

#include "LogView.h"
#include "SortedLog.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the viewer's list: the entries of the last refresh, in the
// refresh's order or sorted by the text of one column. Cell texts are made
// only for the rows on screen, so a list of a million entries stays quick.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(const LogView& view, QObject* parent = nullptr);

    // Takes the rows of the view's last refresh, in its order.
    void reload();
    // Takes the rows of the view's last refresh ordered by the text of a
    // column as sortByText orders them, equal texts in the refresh's order;
    // the log is sorted once and kept for the refreshes that follow.
    void reloadSortedByText(LogColumn column, Qt::SortOrder order);
    // Orders the rows by the text of a column, compared as text
    // ("$10.00" before "$9.00"), letter case ignored; equal texts keep
    // their order.
    void sortByText(LogColumn column, Qt::SortOrder order);
    qsizetype logIndex(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void setRows(QList<qsizetype> rows);

    const LogView& m_view;
    QList<qsizetype> m_rows;
    SortedLog m_sortedLog;
};
