// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegKeyPath.h"

#include <QByteArray>
#include <QString>

// One change a .reg file asks for, with its data already in the store's
// form (text values UTF-8 with their terminating NUL).
struct RegFileChange {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };

    Kind kind = Kind::CreateKey;
    RegKeyPath key;
    QString name; // empty: the key's default value
    qint32 type = 0;
    QByteArray data;
};
