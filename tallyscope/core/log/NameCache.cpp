// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameCache.h"

#include "LogText.h"

// Slow path of text(): a linear scan of the cached names, where a match is put in its hash slot so
// that the next text() call finds it with one comparison.
QString NameCache::lookUp(QByteArrayView bytes) {
    for (Name& name : m_names) {
        if (sameBytes(name.bytes, bytes)) {
            m_seen[slotOf(bytes)] = &name;
            return name.copy();
        }
    }
    // Once kMaxNames names are cached, any other name is decoded again on each call.
    if (m_names.size() >= kMaxNames)
        return LogText::decode(bytes);
    if (m_names.empty())
        m_names.reserve(kMaxNames);
    m_names.push_back({bytes.toByteArray(), LogText::decode(bytes), {}});
    m_seen[slotOf(bytes)] = &m_names.back();
    return m_names.back().copy();
}
