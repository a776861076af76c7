// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Texts.h"

#include <algorithm>

char* Utf8Texts::writeShared(char* to, const QString& text) {
    if (text.isEmpty())
        return to;
    const Key key(text.constData(), text.size());
    for (const Recent& recent : m_recent)
        if (recent.key == key)
            return std::copy_n(recent.bytes.constData(), recent.bytes.size(), to);
    if (!m_kept.contains(key) && m_kept.size() >= kMaxKept)
        return write(to, text);
    const QByteArray& bytes = kept(text, key);
    m_recent[m_nextRecent] = {key, bytes};
    m_nextRecent = (m_nextRecent + 1) % kRecent;
    return std::copy_n(bytes.constData(), bytes.size(), to);
}

const QByteArray& Utf8Texts::kept(const QString& text, const Key& key) {
    auto known = m_kept.find(key);
    if (known == m_kept.end())
        known = m_kept.insert(key, text.toUtf8());
    return *known;
}

// ASCII, by far the most usual, is copied byte for byte; any other text
// goes through Qt's encoder, so the bytes are always toUtf8()'s.
char* Utf8Texts::write(char* to, QStringView text) {
    char* const start = to;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            const QByteArray encoded = text.toUtf8();
            return std::copy_n(encoded.constData(), encoded.size(), start);
        }
        *to++ = char(c.unicode());
    }
    return to;
}
