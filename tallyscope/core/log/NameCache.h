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
    // Called for each record twice: inlined, so that a name seen before costs no call.
    Q_ALWAYS_INLINE QString text(QByteArrayView bytes) {
        Name* seen = m_seen[slotOf(bytes)];
        if (seen && sameBytes(seen->bytes, bytes))
            return seen->copy();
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
    // Where a name was last seen: a few distinct names, each mostly in a
    // slot of its own, are found with one comparison.
    static constexpr size_t kSlots = 32;
    static size_t slotOf(QByteArrayView bytes) {
        const qsizetype n = bytes.size();
        if (n == 0)
            return 0;
        const auto first = static_cast<unsigned char>(bytes.front());
        const auto last = static_cast<unsigned char>(bytes.back());
        return (size_t(n) * 7 + first * 3 + last) % kSlots;
    }
    QString lookUp(QByteArrayView bytes);

    std::vector<Name> m_names; // reserved for kMaxNames: entries never move
    Name* m_seen[kSlots] = {};
};
