// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidedCellDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

int ElidedCellDelegate::textRoom(const QWidget* view, int width) {
    // The style's margin on either side of a cell's text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return width - 2 * margin;
}

bool ElidedCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // In fractions of a pixel, as the style measures when it shortens a text.
    if (QFontMetricsF(cell.font).horizontalAdvance(text) > textRoom(view, option.rect.width()))
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}
