// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

// Controls carry the names the rest of the program (and its tests) know
// them by.
namespace WidgetNames {

template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename W> W* named(W* widget, const char* name) {
    return named(widget, QString::fromLatin1(name));
}

inline QLabel* label(const char* name, const QString& text, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

} // namespace WidgetNames
