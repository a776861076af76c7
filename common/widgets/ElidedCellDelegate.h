// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws cells as usual (a text too long for its column ends in an
// ellipsis) and shows the whole text of a shortened cell as a tooltip where
// the pointer rests; a cell shown whole has none.
class ElidedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The room a cell's text has in a column `width` pixels wide.
    static int textRoom(const QWidget* view, int width);
};
