// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Texts.h"

#include <algorithm>

char* Utf8Texts::writeShared(char* to, const QString& text) {
    if (text.isEmpty())
        return to;
    const std::pair<const void*, qsizetype> key(text.constData(), text.size());
    auto known = m_kept.constFind(key);
    if (known == m_kept.cend()) {
        if (m_kept.size() >= kMaxKept)
            return write(to, text);
        known = m_kept.insert(key, text.toUtf8());
    }
    return std::copy_n(known->constData(), known->size(), to);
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
