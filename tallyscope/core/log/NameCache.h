// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrepaidReferences.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

// Profile and connection names repeat on almost every record; the cache
// hands out one shared QString per distinct name, so a large log keeps one
// copy of each name and the load skips most text conversions.
class NameCache {
public:
    QString text(QByteArrayView bytes) {
        if (m_last && sameBytes(m_last->bytes, bytes))
            return m_last->copy();
        return lookUp(bytes);
    }

private:
    struct Name {
        QByteArray bytes;
        QString text;
        PrepaidReferences copies; // given back before text goes

        QString copy() {
            return copies.share(text.data_ptr(), text.data_ptr().data(), text.size());
        }
    };
    static constexpr size_t kMaxNames = 64;

    // Names are short: two overlapping words compare most of them whole.
    static bool sameBytes(const QByteArray& known, QByteArrayView bytes) {
        const qsizetype n = bytes.size();
        if (known.size() != n)
            return false;
        const char* a = known.constData();
        const char* b = bytes.data();
        if (n >= 8 && n <= 16)
            return qFromUnaligned<quint64>(a) == qFromUnaligned<quint64>(b) &&
                   qFromUnaligned<quint64>(a + n - 8) == qFromUnaligned<quint64>(b + n - 8);
        if (n >= 4 && n < 8)
            return qFromUnaligned<quint32>(a) == qFromUnaligned<quint32>(b) &&
                   qFromUnaligned<quint32>(a + n - 4) == qFromUnaligned<quint32>(b + n - 4);
        return n == 0 || std::memcmp(a, b, size_t(n)) == 0;
    }
    QString lookUp(QByteArrayView bytes);

    std::vector<Name> m_names; // reserved for kMaxNames: entries never move
    Name* m_last = nullptr;
};
