// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameCache.h"

#include "LogText.h"

#include <cstring>

namespace {

bool same(const QByteArray& known, QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    if (known.size() != size)
        return false;
    if (size == 0)
        return true;
    return known.back() == bytes.back() &&
           std::memcmp(known.constData(), bytes.data(), size_t(bytes.size())) == 0;
}

} // namespace

QString NameCache::text(QByteArrayView bytes) {
    if (m_lastHit < m_names.size() && same(m_names[m_lastHit].bytes, bytes))
        return m_names[m_lastHit].text;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (same(m_names[i].bytes, bytes)) {
            m_lastHit = i;
            return m_names[i].text;
        }
    }
    QString decoded = LogText::decode(bytes);
    if (m_names.size() < kMaxNames) {
        m_names.push_back({bytes.toByteArray(), decoded});
        m_lastHit = m_names.size() - 1;
    }
    return decoded;
}
