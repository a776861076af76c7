// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextArena.h"

#include "LogText.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
// Widens kBytes (8 or 16) ASCII bytes at `from` into UTF-16 at `to`; false,
// with nothing written, when one is not ASCII.
template <int kBytes> bool widenAsciiAt(const char* from, char16_t* to) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = kBytes == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from))
                                       : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(bytes, zero));
    if (kBytes == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
}
#endif

// Widens ASCII bytes into UTF-16 units; false, with `to` partly written, when
// a byte is not ASCII. The last block of bytes overlaps the one before
// rather than being taken a byte at a time.
bool widenAscii(const char* from, qsizetype count, char16_t* to) {
#ifdef __SSE2__
    if (count >= 16) {
        for (qsizetype i = 0; i < count - 16; i += 16)
            if (!widenAsciiAt<16>(from + i, to + i))
                return false;
        return widenAsciiAt<16>(from + count - 16, to + count - 16);
    }
    if (count >= 8)
        return widenAsciiAt<8>(from, to) && widenAsciiAt<8>(from + count - 8, to + count - 8);
#endif
    unsigned high = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(from[i]);
        high |= byte;
        to[i] = char16_t(byte);
    }
    return high < 0x80;
}

} // namespace

QString TextArena::text(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    if (size == 0 || size > kLongest)
        return LogText::decode(bytes);
    // Room for the text and the 0 after it.
    if (m_block.freeSpaceAtEnd() < size + 1) {
        m_references.release();
        QString block(kBlockUnits - 1, Qt::Uninitialized);
        m_block = std::move(block.data_ptr());
        m_block.size = 0;
    }
    char16_t* const start = m_block.end();
    if (!widenAscii(bytes.data(), size, start))
        return LogText::decode(bytes);
    start[size] = u'\0';
    m_block.size += size + 1;
    return m_references.share(m_block, start, size);
}
