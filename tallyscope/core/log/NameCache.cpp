// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameCache.h"

#include "LogText.h"

const QString& NameCache::lookUp(QByteArrayView bytes) {
    for (const Name& name : m_names) {
        if (sameBytes(name.bytes, bytes)) {
            m_last = &name;
            return name.text;
        }
    }
    if (m_names.size() >= kMaxNames) {
        m_uncached = LogText::decode(bytes);
        return m_uncached;
    }
    if (m_names.empty())
        m_names.reserve(kMaxNames);
    m_names.push_back({bytes.toByteArray(), LogText::decode(bytes)});
    m_last = &m_names.back();
    return m_last->text;
}
