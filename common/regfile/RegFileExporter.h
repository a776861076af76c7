// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegKeyPath.h"
#include "RegistryStore.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// Writes keys of the registry store as a "Windows Registry Editor Version
// 5.00" file: the header, then one [key] section per key in tree order with
// its values, CR LF line ends. Text values that a quoted string can't carry
// (line breaks, NULs, no single terminating NUL) go out as hex(1).
class RegFileExporter {
    Q_DECLARE_TR_FUNCTIONS(RegFileExporter)

public:
    explicit RegFileExporter(const RegistryStore& store)
        : m_store(store) {}

    // The file text of each tree with everything below it (both roots when
    // trees is empty), or nothing when a key is missing or a name can't be
    // written; errorString() then says why.
    std::optional<QString> exportText(const QList<RegKeyPath>& trees = {});
    QString errorString() const { return m_error; }

private:
    bool writeTree(const RegKeyPath& tree, QString& out);
    bool writeSection(const RegKeyPath& key, QString& out);

    const RegistryStore& m_store;
    QString m_error;
};
