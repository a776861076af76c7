// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// Makes `name` the locale whose number, date and time forms the programs use
// (QLocale's default, which starts as the system locale) for one test.
class LocaleGuard {
public:
    explicit LocaleGuard(const QString& name)
        : m_previous(QLocale()) {
        QLocale::setDefault(QLocale(name));
    }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale m_previous;
};
