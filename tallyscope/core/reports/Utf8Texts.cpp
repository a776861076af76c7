// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Texts.h"

#include <algorithm>

char* Utf8Texts::writeShared(char* to, const QString& text) {
    if (text.isEmpty())
        return to;
    const Key key(text.constData(), text.size());
    for (const Recent& recent : m_recent)
        if (recent.key == key)
            return copyBytes(to, recent.bytes);
    if (!m_kept.contains(key) && m_kept.size() >= kMaxKept)
        return write(to, text);
    const QByteArray& bytes = kept(text, key);
    m_recent[m_nextRecent] = {key, bytes};
    m_nextRecent = (m_nextRecent + 1) % kRecent;
    return copyBytes(to, bytes);
}

const QByteArray& Utf8Texts::kept(const QString& text, const Key& key) {
    auto known = m_kept.find(key);
    if (known == m_kept.end())
        known = m_kept.insert(key, text.toUtf8());
    return *known;
}

// ASCII, by far the most usual, is copied unit by unit; any other text
// goes through Qt's encoder, so the bytes are always toUtf8()'s. Both loops
// run without an early way out, so the compiler takes many units a step.
char* Utf8Texts::write(char* to, QStringView text) {
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    char16_t all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= units[i];
    if (all >= 0x80) {
        const QByteArray encoded = text.toUtf8();
        return std::copy_n(encoded.constData(), encoded.size(), to);
    }
    for (qsizetype i = 0; i < size; ++i)
        to[i] = char(units[i]);
    return to + size;
}
