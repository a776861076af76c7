// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// Room asked of the layout, in digits of the label's font: enough for a
// billion with a long currency symbol and decimals, and at least for an
// ordinary cost or duration.
constexpr int kPreferredDigits = 24;
constexpr int kMinimumDigits = 12;

} // namespace

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ElidingLabel::textRoom() const {
    return contentsRect().width() - 2 * margin();
}

bool ElidingLabel::isElided() const {
    return fontMetrics().horizontalAdvance(text()) > textRoom();
}

// The whole text's width, but never more than a long ordinary value needs.
int ElidingLabel::widthFor(int digits) const {
    const QMargins frame = contentsMargins();
    const int whole = QLabel::sizeHint().width();
    const int room = fontMetrics().horizontalAdvance(QString(digits, u'0')) + 2 * margin() +
                     frame.left() + frame.right();
    return std::min(whole, room);
}

QSize ElidingLabel::sizeHint() const {
    return {widthFor(kPreferredDigits), QLabel::sizeHint().height()};
}

QSize ElidingLabel::minimumSizeHint() const {
    return {widthFor(kMinimumDigits), QLabel::sizeHint().height()};
}

// Where the pointer rests: the whole text when it is drawn shortened, then
// the label's own tooltip, if any, on the lines below.
bool ElidingLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    QStringList shown;
    if (isElided())
        shown << text();
    if (!toolTip().isEmpty())
        shown << toolTip();
    if (shown.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown.join(u'\n'), this);
    return true;
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    if (!isElided()) {
        QLabel::paintEvent(event); // with the selection, should the user select
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room,
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}
