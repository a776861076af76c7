// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegFileChange.h"
#include "RegistryStore.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>

// Applies a "REGEDIT4" or "Windows Registry Editor Version 5.00" file to
// the registry store: the whole file in one transaction, or nothing when a
// line is malformed or the store refuses a change.
class RegFileImporter {
    Q_DECLARE_TR_FUNCTIONS(RegFileImporter)

public:
    // Far more than any settings export; keeps a hostile file from
    // exhausting memory.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

    explicit RegFileImporter(RegistryStore& store)
        : m_store(store) {}

    bool importFile(const QString& filePath);
    // fileName names the file in messages.
    bool importFrom(QIODevice& device, const QString& fileName);
    bool importBytes(const QByteArray& bytes, const QString& fileName);

    // "FILE:LINE: what is wrong" for a malformed line, "FILE: what is
    // wrong" otherwise.
    QString errorString() const { return m_error; }

private:
    bool apply(RegistryStore& store, const RegFileChange& change);
    static RegistryStore::WriteStatus applyChange(RegistryStore& store,
                                                  const RegFileChange& change);

    RegistryStore& m_store;
    RegistryStore::WriteStatus m_status = RegistryStore::WriteStatus::Ok;
    QString m_error;
};
