// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the viewer's list: the entries of the last refresh, in the
// refresh's order or sorted by the text of one column (ListRefresh works
// them out). Cell texts are made only for the rows on screen, so a list of
// a million entries stays quick.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(const LogView& view, QObject* parent = nullptr);

    // Shows these entries (log indexes), in this order.
    void setRows(QList<qsizetype> rows);
    const QList<qsizetype>& rows() const { return m_rows; }
    // The rows lose the entries deleted from the log (log indexes as they
    // were, in ascending order) and the others take their new numbers.
    void dropDeleted(const QList<qsizetype>& deleted);
    qsizetype logIndex(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const LogView& m_view;
    QList<qsizetype> m_rows;
};
