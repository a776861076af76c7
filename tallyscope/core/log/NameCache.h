// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// Profile and connection names repeat on almost every record; the cache
// hands out one shared QString per distinct name, so a large log keeps one
// copy of each name and the load skips most text conversions.
class NameCache {
public:
    QString text(QByteArrayView bytes);

private:
    struct Name {
        QByteArray bytes;
        QString text;
    };
    static constexpr size_t kMaxNames = 64;
    std::vector<Name> m_names;
    size_t m_lastHit = 0;
};
