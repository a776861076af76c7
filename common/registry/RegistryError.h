// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A failed write to the registry store (RegistryValues::write): a number,
// the source ("<program>.cRegistry", the source such errors have always
// carried) and a description.
class RegistryError : public std::runtime_error {
public:
    RegistryError(qint32 number, const QString& description);

    qint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

    // The running program's file name without extension + ".cRegistry".
    static QString sourceName();

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
};
