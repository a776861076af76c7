/*
 * Decodes name bytes to text, trying the last match first and then every kept name. It keeps up to
 * kMaxNames decodings, each with its own copy of the bytes. Once the cache is full, new names are
 * decoded afresh on each call.
 */
#include "NameCache.h"

#include "LogText.h"

QString NameCache::text(QByteArrayView bytes) {
    if (m_lastHit < m_names.size() && m_names[m_lastHit].bytes == bytes) return m_names[m_lastHit].text;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i].bytes == bytes) {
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
