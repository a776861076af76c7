// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryError.h"
#include "RegistryTypes.h"
#include "RegistryValue.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// One value of the registry store, read or written in one call, addressed
// by root (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER), key path and value name.
// A read never raises; a write raises RegistryError when it fails.
class RegistryValues {
    Q_DECLARE_TR_FUNCTIONS(RegistryValues)

public:
    // A value as it was found, with the type it is stored as.
    struct Found {
        RegistryValue value;
        qint32 type = Registry::REG_NONE;
    };

    // The value, or fallback when it can't be read.
    static RegistryValue read(qint32 root, const QString& keyPath, const QString& name,
                              const RegistryValue& fallback = {});
    // The value and its stored type; nothing when it can't be read.
    static std::optional<Found> find(qint32 root, const QString& keyPath, const QString& name);

    // Writes value by the rules of type: REG_SZ and REG_EXPAND_SZ store text
    // (a number as the system's number text) as textTypeFor says,
    // REG_BINARY bytes, REG_DWORD and REG_DWORD_BIG_ENDIAN an integer as
    // REG_DWORD (anything else writes nothing); any other type raises.
    static void write(qint32 root, const QString& keyPath, const QString& name,
                      const RegistryValue& value, qint32 type);

    // Text as it is stored: REG_EXPAND_SZ when it holds two "%" at least two
    // places apart, else REG_SZ.
    static qint32 textTypeFor(const QString& text);
    // %NAME% references replaced from the environment; unknown names stay.
    static QString expandEnvironment(const QString& text);
    // The stored bytes of a value as a read gives them back.
    static RegistryValue decode(qint32 type, const QByteArray& data);
};
