// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmWindowLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>

namespace AlarmWindowLayout {

namespace {
constexpr int kLongMessage = 70;
}

QLabel* addMessage(QWidget* window, QBoxLayout* layout, const QString& message) {
    window->setWindowTitle(caption());
    auto* row = new QHBoxLayout;
    auto* sign = new QLabel(window);
    const int size = window->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, window);
    sign->setPixmap(window->style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, window)
                        .pixmap(size, size));
    sign->setAlignment(Qt::AlignTop);
    row->addWidget(sign);
    auto* text = new QLabel(message, window);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText); // amounts carry the user's currency symbol
    // The program's own messages fit on one line; only a long one wraps.
    text->setWordWrap(message.size() > kLongMessage);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    row->addWidget(text, 1);
    layout->addLayout(row);
    return text;
}

} // namespace AlarmWindowLayout
