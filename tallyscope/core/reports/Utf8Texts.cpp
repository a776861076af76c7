// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Texts.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// ASCII, by far the most usual, is narrowed unit by unit (eight at a time
// where SSE2 is there) while noting the highest bits seen; any other text
// is then written again by Qt's encoder, so the bytes are always toUtf8()'s.
char* Utf8Texts::write(char* to, QStringView text) {
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    char16_t seen = 0;
#ifdef __SSE2__
    __m128i seenEight = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        seenEight = _mm_or_si128(seenEight, eight);
        // Units beyond 0xff come out wrong here, and are written again below.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(eight, eight));
    }
    alignas(16) char16_t seenUnits[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(seenUnits), seenEight);
    for (const char16_t unit : seenUnits)
        seen |= unit;
#endif
    for (; i < size; ++i) {
        seen |= units[i];
        to[i] = char(units[i]);
    }
    if (seen < 0x80)
        return to + size;
    const QByteArray encoded = text.toUtf8();
    return std::copy_n(encoded.constData(), encoded.size(), to);
}
