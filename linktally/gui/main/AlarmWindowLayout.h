// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// What both alarm windows share: the caption and the warning sign beside
// the message.
namespace AlarmWindowLayout {

inline QString caption() {
    return QCoreApplication::translate("AlarmWindowLayout", "Linktally Alarm");
}

// Sets the window's caption and puts the warning sign and the message label
// `text` at the top of layout; returns the label.
QLabel* addMessage(QWidget* window, QBoxLayout* layout, const QString& message);

} // namespace AlarmWindowLayout
